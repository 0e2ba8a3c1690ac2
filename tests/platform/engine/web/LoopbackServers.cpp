/*
 * Starts and stops the servers that the web tests talk to, and finds the one that is already
 * running. TestCa runs openssl to make an authority and a server certificate; Nginx writes a
 * configuration that uses them, starts the process and waits until both ports accept connections.
 * Both constructors throw on failure, so a test that gets past them has usable files and a
 * listening server. DevserverUrl reports a missing server with an empty string instead, which lets
 * callers skip.
 */
#include "tests/platform/engine/web/LoopbackServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "tests/support/LoopbackPort.h"

extern char** environ;

namespace web_test {
namespace {

// Starts a program found through PATH and returns without waiting; the caller has to reap the
// process. The argument array borrows the strings of argv and ends with a null pointer, as exec
// requires. posix_spawnp reports failure through its return value, turned into -1 here.
pid_t Spawn(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  return pid;
}

// Tells whether something accepts connections on the loopback port. The socket is closed either
// way, so polling does not pile up descriptors.
bool CanConnect(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool Run(const std::vector<std::string>& argv) {
  pid_t pid = Spawn(argv);
  if (pid < 0) return false;
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A process ended by a signal has no exit status, so WIFEXITED is checked first and such an end
  // counts as failure.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TestCa::TestCa() {
  const auto d = dir.Path();
  caFile = d / "ca.pem";
  certFile = d / "server.pem";
  keyFile = d / "server.key";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // openssl reads it. Both names are listed because clients compare the host in the URL with them.
  std::ofstream(d / "server.ext") << "subjectAltName=DNS:localhost,IP:127.0.0.1\n"
                                     "extendedKeyUsage=serverAuth\nbasicConstraints=CA:FALSE\n";
  const std::string ec = "ec_paramgen_curve:prime256v1";
  // Three steps, each needing the files of the one before: a self-signed authority, a server key
  // with a signing request, and the certificate signed by the authority. The && chain stops at the
  // first step that fails.
  const bool ok = Run({"openssl",
                       "req",
                       "-x509",
                       "-new",
                       "-nodes",
                       "-newkey",
                       "ec",
                       "-pkeyopt",
                       ec,
                       "-keyout",
                       (d / "ca.key").string(),
                       "-out",
                       caFile.string(),
                       "-days",
                       "2",
                       "-subj",
                       "/CN=Club Test CA",
                       "-addext",
                       "basicConstraints=critical,CA:TRUE",
                       "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"}) &&
                  Run({"openssl", "req", "-new", "-nodes", "-newkey", "ec", "-pkeyopt", ec, "-keyout",
                       keyFile.string(), "-out", (d / "server.csr").string(), "-subj", "/CN=localhost"}) &&
                  Run({"openssl", "x509", "-req", "-in", (d / "server.csr").string(), "-CA", caFile.string(),
                       "-CAkey", (d / "ca.key").string(), "-CAcreateserial", "-out", certFile.string(),
                       "-days", "2", "-extfile", (d / "server.ext").string()});
  if (!ok) throw std::runtime_error("openssl could not make the test CA");
}

Nginx::Nginx(const TestCa& ca, const std::string& serverConfig) {
  const auto p = prefix_.Path();
  root_ = p / "www";
  std::filesystem::create_directories(root_);
  std::filesystem::create_directories(p / "tmp");
  // A port found free may be taken by another process before nginx binds it, so up to five pairs
  // are tried. The configuration is written anew for each pair.
  for (int attempt = 0; attempt < 5 && pid_ < 0; ++attempt) {
    httpPort_ = test_support::FreeLoopbackPort();
    httpsPort_ = test_support::FreeLoopbackPort();
    const std::string t = (p / "tmp").string();
    // With `daemon off` and `master_process off` the spawned process is itself the server, so its
    // process id is enough to watch and stop it.
    std::ofstream(p / "nginx.conf") << "daemon off;\nmaster_process off;\nworker_processes 1;\npid "
                                    << (p / "nginx.pid").string() << ";\nerror_log "
                                    << (p / "error.log").string()
                                    << ";\nevents { worker_connections 64; }\nhttp {\n"
                                    << "  access_log off;\n  client_body_temp_path " << t
                                    << "/body;\n  proxy_temp_path " << t << "/proxy;\n  fastcgi_temp_path "
                                    << t << "/fcgi;\n  uwsgi_temp_path " << t << "/uwsgi;\n  scgi_temp_path "
                                    << t << "/scgi;\n  default_type application/octet-stream;\n"
                                    << "  server { listen 127.0.0.1:" << httpPort_ << "; root "
                                    << root_.string() << ";\n"
                                    << serverConfig << " }\n"
                                    << "  server { listen 127.0.0.1:" << httpsPort_ << " ssl; root "
                                    << root_.string() << ";\n"
                                    << "    ssl_certificate " << ca.certFile.string()
                                    << ";\n    ssl_certificate_key " << ca.keyFile.string() << ";\n"
                                    << serverConfig << " }\n}\n";
    pid_t pid = Spawn(
        {"nginx", "-p", p.string(), "-c", (p / "nginx.conf").string(), "-e", (p / "error.log").string()});
    if (pid < 0) throw std::runtime_error("cannot start nginx");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG makes this a poll: it returns the id and reaps the process if nginx has ended, and
      // returns 0 while it runs.
      if (::waitpid(pid, &status, WNOHANG) == pid) break;  // ended: a port was taken; try others
      if (CanConnect(httpPort_) && CanConnect(httpsPort_)) {
        // Set once both ports answer, which also ends the outer loop. Until then the destructor
        // and the check at the end see -1.
        pid_ = pid;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Reached without success in two ways. If nginx ran past the deadline, waitpid returns 0 and
    // the process is stopped and reaped. If it ended by itself it was reaped above, waitpid
    // returns -1, and no signal goes to an id the system may have given to another process.
    if (pid_ < 0 && ::waitpid(pid, nullptr, WNOHANG) == 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  if (pid_ < 0) throw std::runtime_error("nginx did not come up");
}

Nginx::~Nginx() {
  // The guard matters because kill with -1 addresses every process the caller may signal.
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
}

std::string Nginx::HttpUrl(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(httpPort_) + path;
}

std::string Nginx::HttpsUrl(const std::string& path) const {
  // Uses the host name, which the server certificate lists along with 127.0.0.1.
  return "https://localhost:" + std::to_string(httpsPort_) + path;
}

// Reads the first line of the file named by the environment variable and takes the "http" entry of
// its JSON object: {"http": 8080} with the path "/a" gives port 8080 followed by "/a".
std::string DevserverUrl(const std::string& path) {
  const char* file = std::getenv("CLUB_DEVSERVER_PORTS");
  if (file == nullptr) return {};
  std::ifstream in(file);
  std::string line;
  if (!std::getline(in, line)) return {};
  // With exceptions switched off, malformed text gives a discarded value, which the next line
  // turns into the empty string.
  auto ports = nlohmann::json::parse(line, nullptr, false);
  if (ports.is_discarded() || !ports.contains("http")) return {};
  return "http://127.0.0.1:" + std::to_string(ports["http"].get<int>()) + path;
}

}  // namespace web_test
