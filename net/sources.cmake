# Networking: the socket frame and envelope, packet streams, transports and the game socket client.
# The records are generated from net/socket/SocketMessages.proto at build time.
set(CLUB_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
set(club_net_proto "${CMAKE_CURRENT_LIST_DIR}/socket/SocketMessages.proto")
set(club_net_proto_out "${CLUB_GENERATED_DIR}/net/socket/SocketMessages.pb.cc"
                       "${CLUB_GENERATED_DIR}/net/socket/SocketMessages.pb.h")
add_custom_command(
  OUTPUT ${club_net_proto_out}
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CLUB_GENERATED_DIR}"
  COMMAND protobuf::protoc --proto_path=${PROJECT_SOURCE_DIR} --cpp_out=${CLUB_GENERATED_DIR} ${club_net_proto}
  DEPENDS ${club_net_proto} protobuf::protoc
  COMMENT "protoc: net/socket/SocketMessages.proto"
  VERBATIM)
# Generated code is not ours to keep warning-free.
set_source_files_properties(${club_net_proto_out} PROPERTIES GENERATED TRUE COMPILE_OPTIONS "-w")

list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/NetSendUtil.h
  ${club_net_proto_out}
  ${CMAKE_CURRENT_LIST_DIR}/socket/BitFlags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/BitMemStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/ByteMemStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/FrameAssembler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/GameSocketClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/HostResolver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/IPEndPoint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/MemStreamBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/NetDebugLog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/NetEnvelope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/ProtoBufHelper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketBase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketClientCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketConnectArgs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketConnectionWorker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketKCP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketTCP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/WakeSignal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/NetMsgID.h
  ${CMAKE_CURRENT_LIST_DIR}/socket/SocketBase.h
  ${CMAKE_CURRENT_LIST_DIR}/socket/StreamRing.h
  ${CMAKE_CURRENT_LIST_DIR}/socket/WakeSignal.h)
list(APPEND CLUB_LINK_LIBS protobuf::libprotobuf Threads::Threads platform_kcp)

# The message layer over the game socket client.
list(APPEND CLUB_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/socket/NetManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket/NetPendingRequests.cpp)
list(APPEND CLUB_LINK_LIBS platform_bridge)

# The HTTP clients keep their own list.
if(EXISTS "${CMAKE_CURRENT_LIST_DIR}/http/sources.cmake")
  include("${CMAKE_CURRENT_LIST_DIR}/http/sources.cmake")
endif()
