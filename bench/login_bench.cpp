// SPDX-FileCopyrightText: 2026 The libusbdevlib authors
// SPDX-License-Identifier: Apache-2.0

// A login by the library, and the same requests over bare sockets: what does the library add? The second that a login
// waits before it ends its session passes on neither side, and no command is run for the port.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <usbdev/web.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pairs.h"

namespace {

constexpr int kLoginsAtOnce = 20;
constexpr char kReply[] =
    "HTTP/1.0 200 OK\r\nContent-Type: text/xml\r\n\r\n<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<DocRoot>"
    "<authPassed><![CDATA[1]]></authPassed><authSid><![CDATA[a1b2c3d4]]></authSid></DocRoot>\n";

int server_port = 0;

sockaddr_in loopback(int port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<in_port_t>(port));
  return address;
}

/// Answers every request with the same reply.
class Service {
 public:
  Service() : listener_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address = loopback(0);
    socklen_t size = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr *>(&address), size);
    listen(listener_, 8);
    getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &size);
    server_port = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
  }
  ~Service() {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  Service(const Service &) = delete;
  Service &operator=(const Service &) = delete;

 private:
  void run() const {
    for (int peer = accept(listener_, nullptr, nullptr); peer >= 0; peer = accept(listener_, nullptr, nullptr)) {
      std::string request;
      char part[512];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t got = recv(peer, part, sizeof part, 0);
        if (got <= 0) break;
        request.append(part, static_cast<std::size_t>(got));
      }
      static_cast<void>(write(peer, kReply, sizeof kReply - 1) == 0);  // the peer reads, or the login fails
      close(peer);
    }
  }

  int listener_;
  std::thread thread_;
};

/// The library prints a line for each login on standard output, where the results of the bench go too.
class Silence {
 public:
  Silence() : output_(dup(STDOUT_FILENO)) {
    std::fflush(stdout);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
  }
  ~Silence() {
    std::fflush(stdout);
    dup2(output_, STDOUT_FILENO);
    close(output_);
  }
  Silence(const Silence &) = delete;
  Silence &operator=(const Silence &) = delete;

 private:
  int output_;
};

void logIn() {
  if (vl_auth("admin", "password") != 0) std::abort();
}

/// Sends a request's lines one by one and reads the reply byte by byte, as a login does.
void exchange(const std::vector<std::string> &lines) {
  const int connection = socket(AF_INET, SOCK_STREAM, 0);
  const sockaddr_in address = loopback(server_port);
  if (connect(connection, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) std::abort();
  for (const std::string &line : lines) send(connection, line.data(), line.size(), MSG_NOSIGNAL);
  char byte = 0;
  while (read(connection, &byte, 1) == 1) {
  }
  close(connection);
}

void logInBarely() {
  const std::string authorization = "Authorization: Basic YWRtaW46cGFzc3dvcmQ=\r\n";
  const std::string host = "Host: 127.0.0.1:" + std::to_string(server_port) + "\r\n";
  exchange({"GET /cgi-bin/authLogin.cgi?user=admin&pwd=cGFzc3dvcmQ= HTTP/1.0\r\n", authorization, host, "\r\n"});
  exchange({"GET /cgi-bin/authLogout.cgi?logout=1&sid=a1b2c3d4 HTTP/1.0\r\n", authorization, host, "\r\n"});
}

}  // namespace

extern "C" {

std::FILE *popen(const char *, const char *) {
  static char port[8];
  std::snprintf(port, sizeof port, "%d\n", server_port);
  return fmemopen(port, std::strlen(port), "r");
}

int pclose(std::FILE *stream) { return std::fclose(stream); }

unsigned sleep(unsigned) { return 0; }
}

int main(int, char **argv) {
  const Service service;
  const auto log_in_silently = [] {
    const Silence silence;
    for (int i = 0; i < kLoginsAtOnce; ++i) logIn();
  };
  return bench::compare(std::atof(argv[1]), {log_in_silently, [] {
                                               for (int i = 0; i < kLoginsAtOnce; ++i) logInBarely();
                                             }});
}
