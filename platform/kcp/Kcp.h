#pragma once

// The KCP reliable-message library: an ARQ protocol over datagrams. A control block turns whole
// messages into numbered segments, sends them through an output callback, acknowledges and
// retransmits by time, and hands received messages back whole and in order. The datagram format
// is described in platform/kcp/README.md.
//
// The block is not thread-safe: one thread uses it at a time. The output callback runs inside
// ikcp_update (and only there).

#include <cstdint>

struct IKCPCB;
using ikcpcb = IKCPCB;

// Puts one datagram on the wire: (bytes, length, block, user pointer) -> a result the block ignores.
using KcpOutput = int (*)(const char* buffer, int length, ikcpcb* kcp, void* user);

// A new block for the conversation id; `user` is handed to the output callback. Never null.
ikcpcb* ikcp_create(std::uint32_t conv, void* user);
// Frees the block (null does nothing). No callback runs afterwards.
void ikcp_release(ikcpcb* kcp);
void ikcp_setoutput(ikcpcb* kcp, KcpOutput output);

// Queues one message of 1 or more bytes. 0 when queued; -1 for a null block or buffer or a length
// below 1; -2 when the message needs more fragments than the receive window holds.
int ikcp_send(ikcpcb* kcp, const char* buffer, int length);
// Takes the next whole message into the buffer and returns its size. -1 when no whole message
// waits (or for a null block or buffer); -3 when `length` is smaller than the message, which then
// stays queued.
int ikcp_recv(ikcpcb* kcp, char* buffer, int length);
// The size of the next whole message; -1 when none waits.
int ikcp_peeksize(const ikcpcb* kcp);
// Takes one received datagram. 0 when it was taken; negative, with nothing of it applied, when it
// is malformed: -1 no data or another conversation, -2 truncated, -3 an unknown command or an
// impossible fragment number, sequence number or acknowledgement.
int ikcp_input(ikcpcb* kcp, const char* data, long size);
// Advances the block's clock (milliseconds) and, when due, sends acknowledgements, window probes,
// new segments and retransmissions.
void ikcp_update(ikcpcb* kcp, std::uint32_t current);
// When ikcp_update next has something to do (at most one interval after `current`).
std::uint32_t ikcp_check(const ikcpcb* kcp, std::uint32_t current);
