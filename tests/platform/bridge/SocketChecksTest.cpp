/*
 * Runs short Lua chunks against real loopback sockets and compares the text they yield. One table
 * feeds out-of-range numbers to socket members and expects an exact refusal, a second feeds
 * accepted values and expects the library's normal results, and a last test checks that
 * descriptors 1 and 2 survive. The sockets are Lua globals made by a setup chunk, so that chunk
 * has to run before a table that names them.
 */
#include <fcntl.h>

#include "tests/platform/bridge/BridgeFixture.h"

namespace bridge_test {
namespace {

// A listening server, a client connected to it and the server's side of it, and a bound UDP
// socket, all on loopback.
constexpr const char* kSockets = R"(
  s = require('socket.core')
  server = s.tcp()
  assert(server:bind('127.0.0.1', 0))
  assert(server:listen())
  local _, port = server:getsockname()
  client = s.tcp()
  assert(client:connect('127.0.0.1', port))
  accepted = assert(server:accept())
  udp = s.udp()
  assert(udp:setsockname('127.0.0.1', 0))
  udp:settimeout(0)
)";

// The packaged socket module hands these numbers to its stack, to malloc, to FD_SET or to close()
// unchecked; the host's checked forms refuse them with the member's name.
TEST_F(BridgeTest, SocketMembersRefuseCountsSizesAndDescriptorsOutOfBounds) {
  // Binding to port 0 lets the system pick a free port, which is why the setup reads it back
  // before connecting. One thread can connect and then accept because the kernel completes the
  // handshake for a listening socket. The zero timeout makes an empty UDP receive return at once
  // instead of blocking the test.
  Run(kSockets);
  const std::string count = "the count must be a whole number from 0 to 2147483647)";
  const std::string size = "the size must be a whole number from 0 to 65535)";
  const std::string received = "the count must be a whole number from 0 to 67108864)";
  const std::string value = "the value must be a whole number from -2147483648 to 2147483647)";
  // A double holds every whole number up to 2^53 exactly, so a larger position could already have
  // been rounded. The text starts with a space because each case puts "the start" or "the end"
  // before it.
  const std::string position = " must be a whole number from -2^53 to 2^53)";
  const std::string stats = " count must be a whole number from 0 to 2^53)";
  const std::string backlog = "the backlog must be a whole number from 0 to 2147483647)";
  const std::string descriptor = "the object takes back only the descriptor it holds)";
  // Several cases sit one step past a limit: 2^31, 65536, 2^26 + 1 and descriptor 1024. 0/0 is
  // NaN, for which every ordered comparison is false, so a test such as n < 0 or n > max would let
  // it through. Strings like '-1' convert to numbers in Lua and meet the same bounds. In the last
  // case __index invents an entry for every position, so the list has no end and only the entry
  // limit stops the walk.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"s.skip(-1000)", "bad argument #1 to 'socket.skip' (" + count},
      {"s.skip(2^31, 1)", "bad argument #1 to 'socket.skip' (" + count},
      {"s.skip(0/0)", "bad argument #1 to 'socket.skip' (" + count},
      {"s.skip('-1')", "bad argument #1 to 'socket.skip' (" + count},
      {"s.skip(0.5)", "bad argument #1 to 'socket.skip' (" + count},
      {"s.udp():receive(-1)", "bad argument #1 to 'udp:receive' (" + size},
      {"udp:receive(65536)", "bad argument #1 to 'udp:receive' (" + size},
      {"udp:receive(1/0)", "bad argument #1 to 'udp:receive' (" + size},
      {"s.udp():receivefrom(-1)", "bad argument #1 to 'udp:receivefrom' (" + size},
      {"udp:receivefrom(2^64)", "bad argument #1 to 'udp:receivefrom' (" + size},
      {"client:receive(-1)", "bad argument #1 to 'tcp:receive' (" + received},
      {"client:receive('-5')", "bad argument #1 to 'tcp:receive' (" + received},
      {"client:receive(2^26 + 1)", "bad argument #1 to 'tcp:receive' (" + received},
      {"client:send('abc', 0/0)", "bad argument #2 to 'tcp:send' (the start" + position},
      {"client:send('abc', 1, 2^60)", "bad argument #3 to 'tcp:send' (the end" + position},
      {"client:setstats(-1)", "bad argument #1 to 'tcp:setstats' (the received" + stats},
      {"client:setstats(0, 1e308)", "bad argument #2 to 'tcp:setstats' (the sent" + stats},
      {"s.tcp():listen(-1)", "bad argument #1 to 'tcp:listen' (" + backlog},
      {"s.tcp():listen(2^31)", "bad argument #1 to 'tcp:listen' (" + backlog},
      {"client:setoption('recv-buffer-size', 2^40)", "bad argument #2 to 'tcp:setoption' (" + value},
      {"client:setoption('linger', {on = true, timeout = 2^31})",
       "bad argument #2 to 'tcp:setoption' (the timeout must be a whole number from -2147483648 to 2147483647)"},
      {"udp:setoption('ip-multicast-ttl', 0/0)", "bad argument #2 to 'udp:setoption' (" + value},
      {"s.tcp():setfd(1)", "bad argument #1 to 'tcp:setfd' (" + descriptor},
      {"client:setfd(server:getfd())", "bad argument #1 to 'tcp:setfd' (" + descriptor},
      {"s.udp():setfd(0)", "bad argument #1 to 'udp:setfd' (" + descriptor},
      {"s.select({ {getfd = function() return 2^31 end} }, nil, 0)",
       "bad argument #1 to 'socket.select' (a descriptor must be below 1024)"},
      {"s.select(nil, { {getfd = function() return 1024 end} }, 0)",
       "bad argument #2 to 'socket.select' (a descriptor must be below 1024)"},
      {"s.select(setmetatable({}, {__index = function() return {} end}), nil, 0)",
       "bad argument #1 to 'socket.select' (more than 1024 sockets)"},
  };
  for (const auto& [code, message] : cases) EXPECT_EQ(ErrorOf(code), message) << code;
}

// What lies within the bounds still works as the library does it.
TEST_F(BridgeTest, SocketMembersWithinTheirBoundsWorkAsBefore) {
  Run(kSockets);
  // Queues the data that the cases below read. The send covers bytes 1 to 8 of the nine in
  // 'line\nrest', so the client gets "line", a newline and "res", without the final "t".
  Run(R"(
    local _, port = udp:getsockname()
    assert(udp:sendto('datagram', '127.0.0.1', port))
    assert(accepted:send('line\nrest', 1, 8))
  )");
  // Order matters here. The first udp:receive takes the only queued datagram, so the next one
  // reports "timeout"; '*l' consumes the line and its newline before receive(3) reads "res";
  // getstats reads back the sent count of 20 that setstats stored just before.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"select('#', s.skip(1, 'a', 'b', 'c'))", "2"},
      {"s.skip(1, 'a', 'b')", "b"},
      {"select('#', s.skip(5, 'a'))", "0"},
      {"udp:receive(65535)", "datagram"},
      {"select(2, udp:receive(0))", "timeout"},
      {"client:receive('*l')", "line"},
      {"client:receive(3)", "res"},
      {"client:setoption('recv-buffer-size', 65536)", "1"},
      {"client:setstats(10, 20, 0)", "1"},
      {"select(2, client:getstats())", "20"},
      {"(client:setfd(client:getfd()))", "nil"},
      {"(function() local t = s.tcp() t:close() t:setfd(-1) return t:getfd() end)()", "-1"},
      // The select's results are the entries themselves, by position and by key.
      {"(function() udp:sendto('again', udp:getsockname()) local r = s.select({'not a socket', {}, udp}, nil, 1) "
       "return r[1] == udp and r[udp] == udp and r[2] == nil end)()",
       "true"},
      {"(function() local _, w = s.select(nil, {client}, 1) return w[1] == client and w[client] == client end)()",
       "true"},
      // An entry is asked for its descriptor once: a second, different answer never reaches the set.
      {"(function() local n = 0 local e = {getfd = function() n = n + 1 return n == 1 and 3 or 2^31 end} "
       "s.select({e}, nil, 0) return n end)()",
       "1"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(Eval(expression), expected) << expression;
}

// The client's standard output stays open after a script hands it to a socket and closes that.
TEST_F(BridgeTest, ASocketCannotCloseADescriptorItDidNotOpen) {
  // pcall swallows the refusal so that the chunk goes on to close the socket, the step that would
  // close descriptor 1 had the object adopted it.
  Run("s = require('socket.core') t = s.tcp() pcall(t.setfd, t, 1) t:close() collectgarbage()");
  // Takes the other way to a close: dropping the last reference leaves it to the finalizer. Lua
  // 5.1 finalizes a userdata in one full collection and frees it in a later one, hence two calls.
  Run("u = s.udp() pcall(u.setfd, u, 2) u = nil collectgarbage() collectgarbage()");
  // F_GETFD only queries the descriptor and returns -1 if it is not open, so both must be open
  // when the test starts.
  EXPECT_NE(fcntl(1, F_GETFD), -1);
  EXPECT_NE(fcntl(2, F_GETFD), -1);
}

}  // namespace
}  // namespace bridge_test
