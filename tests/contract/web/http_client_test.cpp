// SPDX-FileCopyrightText: 2026 The libusbdevlib authors
// SPDX-License-Identifier: Apache-2.0

// One request over HTTP/1.0, against a scripted server.
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "contract_test.h"
#include "hesitant_server.h"
#include "scripted_server.h"

namespace contract {
namespace {

using testing::ElementsAre;
using testing::ExitedWithCode;
using testing::IsEmpty;

class AHttpRequest : public ContractTest {
 protected:
  AHttpRequest() {
    strcpy(server.host, "127.0.0.1");
    server.port = 8080;
    strcpy(server.user, "Aladdin");
    strcpy(server.password, "open sesame");
    memset(NVR_CGI, 0, sizeof NVR_CGI);
    strcpy(NVR_CGI, "/path?a=b");
  }
  int connectTo(ScriptedServer &scripted, int bufsize, unsigned chunk = 1, int use_auth = 1) {
    host.network.serve(8080, scripted.port());
    return connectNowhere(bufsize, chunk, use_auth);
  }
  int connectNowhere(int bufsize = 64, unsigned chunk = 1, int use_auth = 1) {
    const size_t room = static_cast<size_t>(bufsize > 0 ? bufsize : 0);
    reply = std::string(room, '#') + "###";
    OutputCapture errors;
    OutputCapture output(stdout);
    const int result = connect_host(&server, reply.data(), bufsize, chunk, use_auth);
    said = errors.text();
    printed = output.text();
    EXPECT_EQ(reply.substr(room), "###");
    reply.resize(result < 0 ? 0 : static_cast<size_t>(result));
    return result;
  }

  NasServer server{};
  std::string reply;
  std::string said;
  std::string printed;
};

TEST_F(AHttpRequest, IsSentLineByLine) {
  ScriptedServer scripted({Answer{"reply"}});
  EXPECT_EQ(connectTo(scripted, 64), 5);
  EXPECT_EQ(reply, "reply");
  const Lines lines = {"GET /path?a=b HTTP/1.0\r\n", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\n",
                       "Host: 127.0.0.1:8080\r\n", "\r\n"};
  EXPECT_EQ(host.network.sent(), lines);
  EXPECT_THAT(scripted.requests(), ElementsAre(lines[0] + lines[1] + lines[2] + lines[3]));
}

TEST_F(AHttpRequest, CarriesNoAuthorizationUnlessAsked) {
  ScriptedServer scripted({Answer{""}});
  connectTo(scripted, 64, 1, 0);
  EXPECT_THAT(scripted.requests(), ElementsAre("GET /path?a=b HTTP/1.0\r\nHost: 127.0.0.1:8080\r\n\r\n"));
}

TEST_F(AHttpRequest, CarriesAuthorizationForAnyFlagButZero) {
  for (const int flag : {2, -1}) {
    ScriptedServer scripted({Answer{""}});
    connectTo(scripted, 64, 1, flag);
    EXPECT_THAT(scripted.requests(), ElementsAre(testing::HasSubstr("\r\nAuthorization: Basic ")));
  }
}

TEST_F(AHttpRequest, CarriesAPathOf255Bytes) {
  memset(NVR_CGI, 'x', sizeof NVR_CGI - 1);
  ScriptedServer scripted({Answer{""}});
  connectTo(scripted, 64);
  EXPECT_EQ(host.network.sent().at(0), "GET " + std::string(255, 'x') + " HTTP/1.0\r\n");
}

TEST_F(AHttpRequest, WithALongerPathIsRefusedAndItsPathCleared) {
  memset(NVR_CGI, 'x', sizeof NVR_CGI);
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(std::string(NVR_CGI, sizeof NVR_CGI), std::string(256, '\0'));
  EXPECT_EQ(said + printed, "");
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(AHttpRequest, ToAServerThatClosesAtOnceHasAnEmptyReply) {
  ScriptedServer scripted({Answer{"", Answer::End::close, ""}});
  EXPECT_EQ(connectTo(scripted, 64), 0);
  EXPECT_EQ(said + printed, "");
}

TEST_F(AHttpRequest, HasItsReplyRawWithHeaderAndZeros) {
  const std::string bytes("HTTP/1.0 200 OK\r\n\r\na\0b\xff", 23);
  ScriptedServer scripted({Answer{bytes}});
  EXPECT_EQ(connectTo(scripted, 64), 23);
  EXPECT_EQ(reply, bytes);
}

TEST_F(AHttpRequest, ReadsAReplyThatArrivesByteByByte) {
  ScriptedServer scripted({Answer{"slow reply", Answer::End::close, "\r\n\r\n", true}});
  EXPECT_EQ(connectTo(scripted, 64, 5), 10);
  EXPECT_EQ(reply, "slow reply");
}

// Of a reply of so many bytes, so many are stored, read in pieces of so many.
struct Size {
  size_t reply;
  int bufsize;
  unsigned chunk;
  int stored;
  bool overflow;
};

class AReply : public AHttpRequest, public testing::WithParamInterface<Size> {};

TEST_P(AReply, IsStoredUpToTheSizeOfTheBuffer) {
  std::string bytes(GetParam().reply, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 23);
  ScriptedServer scripted({Answer{bytes}});
  EXPECT_EQ(connectTo(scripted, GetParam().bufsize, GetParam().chunk), GetParam().stored);
  EXPECT_EQ(reply, bytes.substr(0, static_cast<size_t>(GetParam().stored)));
  const std::string message = "buffer overflow, count=" + std::to_string(GetParam().stored) +
                              ", bufsize=" + std::to_string(GetParam().bufsize) + "\n";
  EXPECT_EQ(said, GetParam().overflow ? message : "");
}

// A full buffer is noticed by the read after it, be that only of the reply's end.
INSTANTIATE_TEST_SUITE_P(OfAnySize, AReply,
                         testing::Values(Size{4095, 4096, 1, 4095, false}, Size{4096, 4096, 1, 4096, true},
                                         Size{4097, 4096, 1, 4096, true}, Size{20000, 4096, 1, 4096, true},
                                         Size{100, 64, 48, 64, true}, Size{100, 101, 48, 100, false},
                                         Size{9000, 10000, 4096, 9000, false},
                                         Size{9000, 10000, 0xFFFFFFFF, 9000, false}, Size{5, 0, 1, 0, true},
                                         Size{5, 64, 0, 0, false}));

// A server that answers with one byte, to a client that reads in pieces of so many.
class AChunk : public AHttpRequest, public testing::WithParamInterface<std::pair<unsigned, size_t>> {};

TEST_P(AChunk, IsReadAtATime) {
  HesitantServer hesitant({{"x"}});
  host.network.serve(8080, hesitant.port());
  char out[16];
  EXPECT_EQ(connect_host(&server, out, sizeof out, GetParam().first, 0), 1);
  EXPECT_THAT(hesitant.lengthsAskedFor(), ElementsAre(GetParam().second, GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(OfAnySize, AChunk,
                         testing::Values(std::pair(1U, 1), std::pair(7U, 7), std::pair(2047U, 2047),
                                         std::pair(2048U, 2048), std::pair(2049U, 2048), std::pair(0xFFFFFFFFU, 2048)));

TEST_F(AHttpRequest, ToAnUnknownHostFails) {
  strcpy(server.host, "nowhere.example");
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(printed, "hp = NULL\n");
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(AHttpRequest, ToANamedHostCarriesItsName) {
  strcpy(server.host, "nas.example");
  host.network.nameHost("nas.example");
  ScriptedServer scripted({Answer{"reply"}});
  EXPECT_EQ(connectTo(scripted, 64), 5);
  EXPECT_EQ(host.network.sent().at(2), "Host: nas.example:8080\r\n");
}

TEST_F(AHttpRequest, WithoutASocketFails) {
  host.network.failSockets();
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(printed, "Failed to socket\n");
}

TEST_F(AHttpRequest, ToAServerThatDoesNotAcceptFails) {
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(printed, "Failed to connetc\n");
  EXPECT_EQ(said, "");
  EXPECT_THAT(host.journal.lines(), ElementsAre("connect 127.0.0.1:8080"));
}

TEST_F(AHttpRequest, WithCredentialsThatDoNotFitIsRefusedAndItsPathCleared) {
  memset(server.user, 'u', sizeof server.user);
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(std::string(NVR_CGI, sizeof NVR_CGI), std::string(256, '\0'));
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(AHttpRequest, WithoutAuthorizationLooksAtNoCredentials) {
  memset(server.user, 'u', sizeof server.user);
  ScriptedServer scripted({Answer{"reply"}});
  EXPECT_EQ(connectTo(scripted, 64, 1, 0), 5);
}

TEST_F(AHttpRequest, ToAHostWithoutAnEndIsRefused) {
  memset(server.host, '1', sizeof server.host);
  EXPECT_EQ(connectNowhere(), -1);
  EXPECT_EQ(said + printed, "");
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(AHttpRequest, WithoutServerOrBufferIsRefused) {
  char byte = 0;
  ScriptedServer scripted({Answer{"reply"}});
  host.network.serve(8080, scripted.port());
  EXPECT_EQ(connect_host(nullptr, &byte, 1, 1, 0), -1);
  EXPECT_EQ(connect_host(&server, nullptr, 1, 1, 0), -1);
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

class AHttpRequestDeathTest : public AHttpRequest {
 protected:
  /// Makes the server's thread in the program that ends: a program with threads cannot be copied safely.
  void ask(const Answer &answer) {
    ScriptedServer scripted({answer});
    host.network.serve(8080, scripted.port());
    char out[64];
    connect_host(&server, out, 64, 1, 1);
  }
};

TEST_F(AHttpRequestDeathTest, OnAConnectionThatCannotBeWrittenEndsTheProcess) {
  host.network.breakConnections();
  EXPECT_EXIT(ask({"", Answer::End::close, ""}), ExitedWithCode(0), "^ERROR writing to socket: Broken pipe\n");
}

TEST_F(AHttpRequestDeathTest, OnAConnectionThatBreaksEndsTheProcess) {
  EXPECT_EXIT(ask({"part", Answer::End::reset}), ExitedWithCode(0),
              "^ERROR reading from socket: Connection reset by peer\n");
}

TEST(AnErrorDeathTest, IsPrintedWithItsReasonAndEndsTheProcessWithStatusZero) {
  EXPECT_EXIT(
      {
        errno = ENOENT;
        error("what failed");
      },
      ExitedWithCode(0), "^what failed: No such file or directory\n$");
}

}  // namespace
}  // namespace contract
