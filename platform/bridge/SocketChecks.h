#pragma once

#include "platform/bridge/LuaApi.h"

namespace bridge {

// Opens the packaged "socket.core" (its arguments and results as the library's own opener) and
// puts checked forms in place of its members that take a count, a size or a descriptor: the
// library hands such numbers to its stack, to malloc or to close() unchecked.
//   socket.skip(d, ...)                   d: a whole number from 0 to 2147483647
//   socket.select(recvt, sendt, t)        at most FD_SETSIZE (1024) entries a side, each descriptor
//                                         below FD_SETSIZE, each entry's getfd asked once
//   udp:receive(size), udp:receivefrom(size)  size: a whole number from 0 to 65535 (a datagram)
//   tcp:receive(n)                        n (a number pattern): a whole number from 0 to 67108864
//   tcp:send(data, i, j)                  i, j: whole numbers from -2^53 to 2^53
//   tcp:setstats(received, sent, age)     received, sent: whole numbers from 0 to 2^53
//   tcp:listen(backlog)                   backlog: a whole number from 0 to 2147483647
//   tcp:setoption(name, value), udp:setoption(name, value)
//                                         a number value, or a table's timeout: a 32-bit integer
//   tcp:setfd(fd), udp:setfd(fd)          only the descriptor the object holds now
// Other argument types go on to the library's member, which reports them itself.
int OpenCheckedSocketCore(lua_State* L);

}  // namespace bridge
