// SPDX-FileCopyrightText: 2026 The libusbdevlib authors
// SPDX-License-Identifier: Apache-2.0

// Logins and sessions, against a scripted login service.
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "contract_test.h"
#include "scripted_server.h"

namespace contract {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

constexpr char kPortCommand[] = "/sbin/readcfg System InnerWebAccessPort -d 58080";

std::string sessionReply(const std::string &sid) {
  return "HTTP/1.0 200 OK\r\n\r\n<?xml?><QDocRoot><authSid><![CDATA[" + sid + "]]></authSid></QDocRoot>";
}

std::string passedReply(const std::string &passed) { return "<authPassed><![CDATA[" + passed + "]]></authPassed>"; }

// Answers on the loopback address, as the host's web server on its usual port.
class ALogin : public ContractTest {
 protected:
  void serviceAnswers(const std::vector<Answer> &script, int port = 58080) {
    service.emplace(script);
    host.network.serve(port, service->port());
  }
  int login(const std::string &user, const std::string &password) {
    OutputCapture errors;
    OutputCapture output(stdout);
    const int result = vl_auth(user.c_str(), password.c_str());
    said = errors.text();
    printed = output.text();
    return result;
  }
  int checkSession(const std::string &sid) {
    OutputCapture output(stdout);
    return vl_sid_auth(sid.c_str());
  }
  // The path of the n-th request.
  std::string path(size_t number) {
    const std::string request = service->requests().at(number);
    return request.substr(4, request.find(" HTTP/1.0\r\n") - 4);
  }

  std::optional<ScriptedServer> service;
  std::string said;
  std::string printed;
};

TEST_F(ALogin, ThatIsAcceptedIsLoggedOutAgain) {
  serviceAnswers({Answer{sessionReply("s1d")}, Answer{"bye"}});
  EXPECT_EQ(login("admin", "secret"), 0);
  EXPECT_EQ(path(0), "/cgi-bin/authLogin.cgi?user=admin&pwd=c2VjcmV0");
  EXPECT_EQ(path(1), "/cgi-bin/authLogout.cgi?logout=1&sid=s1d");
  EXPECT_EQ(printed, "[admin] authentication OK, get sid:[s1d]...\n");
  EXPECT_EQ(said, "");
}

TEST_F(ALogin, WaitsOneSecondBeforeTheLogout) {
  serviceAnswers({Answer{sessionReply("s1d")}, Answer{""}});
  login("admin", "secret");
  EXPECT_THAT(host.journal.only({"popen", "connect", "sleep"}),
              ElementsAre(std::string("popen ") + kPortCommand, "connect 127.0.0.1:58080", "sleep 1",
                          "connect 127.0.0.1:58080"));
}

TEST_F(ALogin, CarriesItsCredentialsAsAuthorizationBothTimes) {
  serviceAnswers({Answer{sessionReply("s1d")}, Answer{""}});
  login("Aladdin", "open sesame");
  for (const std::string &request : service->requests()) {
    EXPECT_THAT(request,
                HasSubstr("\r\nAuthorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==\r\nHost: 127.0.0.1:58080\r\n"));
  }
}

// Escaped, this session id is too long for the path of the logout.
TEST_F(ALogin, IsAcceptedThoughTheLogoutFails) {
  serviceAnswers({Answer{sessionReply(std::string(127, '/'))}});
  EXPECT_EQ(login("admin", "secret"), 0);
}

TEST_F(ALogin, HasTheSlashesOfItsEncodedPasswordEscaped) {
  serviceAnswers({Answer{""}});
  login("a b~c/d", "\xff\xff\xff\xfb\xef\xbe!");
  EXPECT_EQ(path(0), "/cgi-bin/authLogin.cgi?user=a%20b%7Ec%2Fd&pwd=%2F%2F%2F%2F++++IQ==");
}

TEST_F(ALogin, ThatIsRefusedIsReportedAndNotLoggedOut) {
  serviceAnswers({Answer{"<authPassed><![CDATA[0]]></authPassed>"}});
  EXPECT_EQ(login("admin", "wrong"), -1);
  EXPECT_EQ(said, "[admin] authentication fail\n");
  EXPECT_EQ(printed, "");
  EXPECT_THAT(host.journal.only({"connect", "sleep"}), SizeIs(1));
}

TEST_F(ALogin, WithoutAServiceIsReported) {
  EXPECT_EQ(login("admin", "secret"), -1);
  EXPECT_EQ(said, "[admin] authentication fail\n");
  EXPECT_EQ(printed, "Failed to connetc\n");
}

TEST_F(ALogin, IsReadUpToTheEndOfItsReplysBuffer) {
  const std::string reply = sessionReply("s1d");
  serviceAnswers({Answer{std::string(4096 - reply.size(), ' ') + reply}, Answer{""}});
  EXPECT_EQ(login("admin", "secret"), 0);
}

TEST_F(ALogin, WhoseSessionIsCutFromItsReplyIsRefused) {
  const std::string reply = sessionReply("s1d");
  const size_t behind = std::string("</QDocRoot>").size();
  serviceAnswers({Answer{std::string(4097 - reply.size() + behind, ' ') + reply}});
  EXPECT_EQ(login("admin", "secret"), -1);
  EXPECT_THAT(said, StartsWith("buffer overflow, count=4096, bufsize=4096\n"));
}

TEST_F(ALogin, WhoseSessionFollowsAZeroByteIsRefused) {
  serviceAnswers({Answer{std::string("a\0", 2) + sessionReply("s1d")}});
  EXPECT_EQ(login("admin", "secret"), -1);
}

TEST_F(ALogin, OfTheLongestCredentialsIsTried) {
  serviceAnswers({Answer{""}});
  login(std::string(64, 'u'), std::string(64, 'p'));
  EXPECT_THAT(path(0), StartsWith("/cgi-bin/authLogin.cgi?user=" + std::string(64, 'u') + "&pwd=cHBw"));
}

// 28 characters, the user, 5 more, and three for each of the 64 slashes of the encoded password.
TEST_F(ALogin, OfSlashesOnlyMayHaveAPathOf255Characters) {
  const std::string password(48, '\xff');
  serviceAnswers({Answer{""}});
  login(std::string(30, 'u'), password);
  EXPECT_EQ(path(0).size(), 255U);
  EXPECT_EQ(path(0).substr(255 - 9), "%2F%2F%2F");
  login(std::string(31, 'u'), password);
  login(std::string(28, 'u') + "/", password);
  EXPECT_THAT(host.journal.only({"connect"}), SizeIs(1));
}

TEST_F(ALogin, WhosePathDoesNotFitIsRefusedAndItsPathCleared) {
  EXPECT_EQ(login(std::string(64, 'u'), std::string(64, '\xff')), -1);
  EXPECT_THAT(host.journal.only({"connect"}), IsEmpty());
  EXPECT_EQ(std::string(NVR_CGI, sizeof NVR_CGI), std::string(256, '\0'));
}

TEST_F(ALogin, WithoutOrWithTooLongCredentialsIsRefusedAtOnce) {
  EXPECT_EQ(login(std::string(65, 'u'), "p"), -1);
  EXPECT_EQ(login("u", std::string(65, 'p')), -1);
  EXPECT_EQ(vl_auth(nullptr, "p"), -1);
  EXPECT_EQ(vl_auth("u", nullptr), -1);
  EXPECT_EQ(said, "");
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

class AControlCharacter : public ALogin, public testing::WithParamInterface<char> {};

TEST_P(AControlCharacter, InAUserNameIsSilentlyRefused) {
  EXPECT_EQ(login(std::string("user") + GetParam(), "p"), -1);
  EXPECT_EQ(said + printed, "");
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_P(AControlCharacter, InASessionIdIsSilentlyRefused) {
  EXPECT_EQ(checkSession(std::string(1, GetParam()) + "sid"), -1);
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(OfEveryKind, AControlCharacter, testing::Values('\x01', '\t', '\n', '\r', '\x1f', '\x7f'));

TEST_F(ALogin, MayHaveBytesAboveTheControlCharacters) {
  serviceAnswers({Answer{""}});
  login("\x80\xff!", "\n");
  EXPECT_EQ(path(0), "/cgi-bin/authLogin.cgi?user=\x80\xff!&pwd=Cg==");
}

struct Port {
  std::string printed;
  int port;
};

class AConfiguredPort : public ALogin, public testing::WithParamInterface<Port> {};

TEST_P(AConfiguredPort, IsConnectedTo) {
  host.commands.prints(kPortCommand, GetParam().printed);
  serviceAnswers({Answer{passedReply("1")}}, GetParam().port);
  EXPECT_EQ(checkSession("s1d"), 0);
  EXPECT_THAT(service->requests().at(0), HasSubstr("\r\nHost: 127.0.0.1:" + std::to_string(GetParam().port) + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(OfEveryKind, AConfiguredPort,
                         testing::Values(Port{"8080", 8080}, Port{"8080\n9090\n", 8080}, Port{" 81x\n", 81},
                                         Port{"", 58080}, Port{std::string(126, ' ') + "8080\n", 8}));

TEST_F(ALogin, UsesTheUsualTcpPortWhenTheHostCannotBeAsked) {
  host.commands.cannotStart(kPortCommand);
  login("admin", "secret");
  EXPECT_THAT(host.journal.only({"connect"}), ElementsAre("connect 127.0.0.1:58080"));
}

class ASession : public ALogin {
 protected:
  int answered(const std::string &reply) {
    serviceAnswers({Answer{reply}});
    return checkSession("s1d");
  }
};

TEST_F(ASession, IsAskedForWithoutAuthorization) {
  EXPECT_EQ(answered(passedReply("1")), 0);
  EXPECT_THAT(service->requests(),
              ElementsAre("GET /cgi-bin/authLogin.cgi?sid=s1d HTTP/1.0\r\nHost: 127.0.0.1:58080\r\n\r\n"));
}

TEST_F(ASession, ThatDidNotPassIsNotValid) { EXPECT_EQ(answered("<authPassed><![CDATA[0]]>"), -1); }

TEST_F(ASession, WithAnyOtherMarkIsValid) {
  EXPECT_EQ(answered(passedReply("2")), 0);
  EXPECT_EQ(answered(passedReply("")), 0);
}

TEST_F(ASession, WithoutAMarkIsNotValid) {
  EXPECT_EQ(answered("HTTP/1.0 200 OK\r\n\r\n<authPassed>1"), -1);
  EXPECT_EQ(answered(""), -1);
}

TEST_F(ASession, WhoseReplyEndsRightAfterTheMarkerIsNotValid) { EXPECT_EQ(answered("<authPassed><![CDATA["), -1); }

TEST_F(ASession, IsJudgedByItsFirstMark) { EXPECT_EQ(answered(passedReply("0") + passedReply("1")), -1); }

TEST_F(ASession, WithoutAServiceIsNotValid) { EXPECT_EQ(checkSession("s1d"), -1); }

TEST_F(ASession, WithoutAnIdHasItsOwnResult) {
  EXPECT_EQ(vl_sid_auth(nullptr), -10);
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(ASession, LeavesNothingOfAnEarlierPathAfterItsOwn) {
  memset(NVR_CGI, 'x', sizeof NVR_CGI);
  answered(passedReply("1"));
  const std::string expected = "/cgi-bin/authLogin.cgi?sid=s1d";
  EXPECT_EQ(std::string(NVR_CGI, sizeof NVR_CGI), expected + std::string(256 - expected.size(), '\0'));
}

// The path around a session id has 27 characters of its own.
TEST_F(ASession, MayHaveAPathOf255Characters) {
  serviceAnswers({Answer{passedReply("1")}});
  EXPECT_EQ(checkSession(std::string(228, 's')), 0);
}

TEST_F(ASession, WithALongerPathIsNotAskedFor) {
  for (const size_t length : {229U, 300U, 100000U}) EXPECT_EQ(checkSession(std::string(length, 's')), -1);
  EXPECT_EQ(checkSession(std::string(226, 's') + "/"), -1);
  EXPECT_EQ(checkSession(std::string(100, '/')), -1);
  EXPECT_THAT(host.journal.only({"connect"}), IsEmpty());
  EXPECT_EQ(std::string(NVR_CGI, sizeof NVR_CGI), std::string(256, '\0'));
}

class AServerRecord : public ALogin {
 protected:
  AServerRecord() {
    strcpy(server.host, "127.0.0.1");
    server.port = 58080;
    strcpy(server.user, "u");
    strcpy(server.password, "p");
  }

  NasServer server{};
};

TEST_F(AServerRecord, LogsInAndStoresTheSession) {
  serviceAnswers({Answer{sessionReply("s1d")}});
  char sid[128] = "before";
  EXPECT_EQ(nas_auth(&server, sid), 0);
  EXPECT_STREQ(sid, "s1d");
}

TEST_F(AServerRecord, ThatIsRefusedLeavesTheSessionAsItWas) {
  serviceAnswers({Answer{"no"}});
  char sid[128] = "before";
  EXPECT_EQ(nas_auth(&server, sid), -1);
  EXPECT_STREQ(sid, "before");
}

TEST_F(AServerRecord, LogsOutWithTheCountOfTheReply) {
  serviceAnswers({Answer{"12345"}, Answer{""}});
  EXPECT_EQ(nas_logout(&server, "s1d"), 5);
  EXPECT_EQ(nas_logout(&server, "s1d"), 0);
}

TEST_F(AServerRecord, WithoutAServiceFailsEverywhere) {
  OutputCapture output(stdout);
  char sid[128] = "s1d";
  EXPECT_EQ(nas_auth(&server, sid), -1);
  EXPECT_EQ(nas_logout(&server, sid), -1);
  EXPECT_EQ(nas_sid_auth(&server, sid), -1);
}

TEST_F(AServerRecord, WithoutEndsIsRefusedAndThePathCleared) {
  memset(server.password, '/', sizeof server.password);
  strcpy(NVR_CGI, "/before");
  char sid[128] = "before";
  EXPECT_EQ(nas_auth(&server, sid), -1);
  EXPECT_EQ(NVR_CGI[0], '\0');
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

TEST_F(AServerRecord, IsRefusedWithoutItsArguments) {
  char sid[128] = "s1d";
  EXPECT_EQ(nas_auth(nullptr, sid), -1);
  EXPECT_EQ(nas_auth(&server, nullptr), -1);
  EXPECT_EQ(nas_logout(nullptr, sid), -1);
  EXPECT_EQ(nas_logout(&server, nullptr), -1);
  EXPECT_EQ(nas_sid_auth(nullptr, sid), -1);
  EXPECT_EQ(nas_sid_auth(&server, nullptr), -1);
  EXPECT_THAT(host.journal.lines(), IsEmpty());
}

struct Found {
  std::string reply;
  int result;
  std::string sid;
};

class ASessionIdInAReply : public testing::TestWithParam<Found> {};

TEST_P(ASessionIdInAReply, IsFoundBetweenItsMarkers) {
  std::string sid = "before" + std::string(122, '\0') + "###";
  EXPECT_EQ(write_sid(GetParam().reply.c_str(), sid.data()), GetParam().result);
  EXPECT_EQ(sid.substr(128), "###");
  EXPECT_EQ(std::string(sid.c_str()), GetParam().sid);
}

INSTANTIATE_TEST_SUITE_P(OfEveryShape, ASessionIdInAReply,
                         testing::Values(Found{sessionReply("abc"), 0, "abc"}, Found{sessionReply(""), 0, ""},
                                         Found{sessionReply("a") + sessionReply("b"), 0, "a"},
                                         Found{sessionReply("x<authSid><![CDATA[y"), 0, "x<authSid><![CDATA[y"},
                                         Found{"]]></authSid>" + sessionReply("abc"), 0, "abc"},
                                         Found{"<authSid><![CDATA[abc]]></authSi", -1, "before"},
                                         Found{"<authSid> <![CDATA[abc]]></authSid>", -1, "before"},
                                         Found{"]]></authSid><authSid><![CDATA[abc", -1, "before"},
                                         Found{"", -1, "before"},
                                         Found{sessionReply(std::string(127, 's')), 0, std::string(127, 's')},
                                         Found{sessionReply(std::string(128, 's')), -1, "before"},
                                         Found{sessionReply(std::string(4000, 's')), -1, "before"}));

TEST(ASessionId, IsNotSearchedForInANullText) {
  char sid[128] = "before";
  EXPECT_EQ(write_sid(nullptr, sid), -1);
  EXPECT_EQ(write_sid(sessionReply("abc").c_str(), nullptr), -1);
}

}  // namespace
}  // namespace contract
