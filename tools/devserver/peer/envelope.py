"""Envelope records of the game socket and the protobuf HTTP service, and the message ids.

The records are built here from descriptors, without generated code and without the client's
schema files, so a mistake in one side's field numbers is not copied into the other.
Field presence matters (a present-but-empty `raw` differs from an absent one), hence proto2.
"""
import re

from google.protobuf import descriptor_pb2, descriptor_pool, message_factory

# Message ids the devserver knows by name.
MSG_ERROR = -1
MSG_PING = -2
MSG_SOCKET_CONNECT = -3
SC_MSG_LOGIN_REQUEST = 0x00A00101  # default only: the login messages belong to the scripts
SC_MSG_LOGIN_RESPONSE = 0x00A00102
SC_MSG_KICKOUT_PLAYER_PUSH = 0x00B00124
SC_MSG_PURCHASE_REPORT_REQUEST = 20007001
SC_MSG_PURCHASE_REPORT_RESPONSE = 21007001
MSG_NET_CONNECT_FAIL_NOTICE = 0x0F000001
MSG_NET_DISCONNECTED_NOTICE = 0x0F000002
MSG_TIME_SYNC_REQUEST = 0x10020004
MSG_TIME_SYNC_RESPONSE = 0x10021004
SC_MSG_CHANGE_SERVER_NODE_NOTIFY = 0x20000101

_F = descriptor_pb2.FieldDescriptorProto
_TYPES = {
    "string": _F.TYPE_STRING, "bytes": _F.TYPE_BYTES, "int32": _F.TYPE_INT32,
    "int64": _F.TYPE_INT64, "bool": _F.TYPE_BOOL, "double": _F.TYPE_DOUBLE,
}

# name -> [(field name, number, type or message name)]
_SCHEMA = {
    "RawAny": [("uri", 1, "string"), ("raw", 2, "bytes"), ("passThrough", 3, "string")],
    "RawPacket": [("reserved1", 1, "string"), ("reserved2", 2, "int32"), ("ver", 10, "int32"),
                  ("rawAny", 20, ".devserver.RawAny")],
    "ErrorResponse": [("code", 1, "int32"), ("message", 2, "string"), ("data", 3, "bytes")],
    "Timestamp": [("seconds", 1, "int64"), ("nanos", 2, "int32")],
    "PBPing": [("timestamp", 1, ".devserver.Timestamp")],
    "PBTimeSyncRequest": [],
    "PBTimeSyncResponse": [("servertime", 1, "double"), ("time_zone", 2, "int32")],
    "PBPurchaseReportRequest": [("kelmId", 1, "string"), ("gameId", 2, "int32"), ("receipt", 3, "string"),
                                ("failureReasonCode", 4, "int32"), ("success", 5, "bool"),
                                ("payload", 6, "string"), ("transactionID", 7, "string")],
    "PBPurchaseReportResponse": [("errCode", 1, "int32"), ("receipt", 2, "string"), ("productId", 3, "string")],
}


def _build():
    fdp = descriptor_pb2.FileDescriptorProto(name="devserver/envelope.proto", package="devserver",
                                             syntax="proto2")
    for name, fields in _SCHEMA.items():
        msg = fdp.message_type.add(name=name)
        for fname, number, ftype in fields:
            field = msg.field.add(name=fname, number=number, label=_F.LABEL_OPTIONAL)
            if ftype.startswith("."):
                field.type = _F.TYPE_MESSAGE
                field.type_name = ftype
            else:
                field.type = _TYPES[ftype]
    pool = descriptor_pool.DescriptorPool()
    pool.Add(fdp)
    factory = message_factory.MessageFactory(pool)
    return {name: factory.GetPrototype(pool.FindMessageTypeByName("devserver." + name)) for name in _SCHEMA}


_CLASSES = _build()
RawAny = _CLASSES["RawAny"]
RawPacket = _CLASSES["RawPacket"]
ErrorResponse = _CLASSES["ErrorResponse"]
PBPing = _CLASSES["PBPing"]
PBTimeSyncResponse = _CLASSES["PBTimeSyncResponse"]
PBPurchaseReportRequest = _CLASSES["PBPurchaseReportRequest"]
PBPurchaseReportResponse = _CLASSES["PBPurchaseReportResponse"]

_DECIMAL_ID = re.compile(r"-?(0|[1-9][0-9]*)\Z")


def parse_id(text):
    """The message id of a `uri`, or None when it is not the invariant decimal form of an int32."""
    if not _DECIMAL_ID.match(text):
        return None
    value = int(text)
    return value if -2**31 <= value < 2**31 else None


def encode_packet(msg_id, payload=None, pass_through=""):
    """Serialized RawPacket { rawAny { uri, raw, passThrough } }; `raw` is written whenever a payload is given."""
    packet = RawPacket()
    packet.rawAny.SetInParent()
    if msg_id is not None:
        packet.rawAny.uri = str(int(msg_id))
    if payload is not None:
        packet.rawAny.raw = bytes(payload)
    if pass_through:
        packet.rawAny.passThrough = pass_through
    return packet.SerializeToString()


def decode_packet(body):
    """A dict describing a received RawPacket; raises ValueError for a body that is not one."""
    packet = RawPacket()
    try:
        packet.ParseFromString(bytes(body))
    except Exception as exc:  # the library's DecodeError differs between its back ends
        raise ValueError("not an envelope: %s" % exc) from None
    raw_any = packet.rawAny
    info = {
        "has_rawAny": packet.HasField("rawAny"),
        "uri": raw_any.uri,
        "id": parse_id(raw_any.uri),
        "has_raw": raw_any.HasField("raw"),
        "raw": raw_any.raw,
        "passThrough": raw_any.passThrough,
        "reserved1": packet.reserved1 if packet.HasField("reserved1") else None,
        "reserved2": packet.reserved2 if packet.HasField("reserved2") else None,
        "ver": packet.ver if packet.HasField("ver") else None,
    }
    return info


def encode_error(code, message="", request_id=None):
    err = ErrorResponse()
    err.code = int(code)
    if message:
        err.message = message
    if request_id is not None:
        err.data = str(int(request_id)).encode()
    return err.SerializeToString()


def encode_ping(seconds, nanos):
    ping = PBPing()
    ping.timestamp.seconds = int(seconds)
    ping.timestamp.nanos = int(nanos)
    return ping.SerializeToString()


def decode_ping(raw):
    ping = PBPing()
    ping.ParseFromString(bytes(raw))
    if not ping.HasField("timestamp"):
        raise ValueError("ping without timestamp")
    return ping.timestamp.seconds, ping.timestamp.nanos


def encode_time_sync_response(server_ms, time_zone):
    reply = PBTimeSyncResponse()
    reply.servertime = float(server_ms)
    if time_zone:
        reply.time_zone = int(time_zone)
    return reply.SerializeToString()


def encode_purchase_response(request_raw, err_code=0, product_id=""):
    request = PBPurchaseReportRequest()
    request.ParseFromString(bytes(request_raw or b""))
    reply = PBPurchaseReportResponse()
    if err_code:
        reply.errCode = int(err_code)
    if request.receipt:
        reply.receipt = request.receipt
    if product_id:
        reply.productId = product_id
    return reply.SerializeToString()
