"""A throw-away certificate authority and a loopback server certificate, made with `openssl`."""
import os
import subprocess

SERVER_NAMES = "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"


class TlsError(Exception):
    pass


def _openssl(*args, cwd):
    result = subprocess.run(["openssl", *args], cwd=cwd, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0:
        raise TlsError("openssl %s failed: %s" % (args[0], result.stderr.decode(errors="replace").strip()))


def make_test_ca(folder):
    """Writes ca.pem, server.pem and server.key into folder; returns (ca, cert, key) paths."""
    os.makedirs(folder, exist_ok=True)
    ext = os.path.join(folder, "server.ext")
    with open(ext, "w") as f:
        f.write("basicConstraints=critical,CA:FALSE\n"
                "keyUsage=critical,digitalSignature,keyEncipherment\n"
                "extendedKeyUsage=serverAuth\n"
                "subjectKeyIdentifier=hash\n"
                "authorityKeyIdentifier=keyid\n" + SERVER_NAMES + "\n")
    curve = ["-algorithm", "EC", "-pkeyopt", "ec_paramgen_curve:P-256"]
    _openssl("genpkey", *curve, "-out", "ca.key", cwd=folder)
    _openssl("req", "-x509", "-new", "-key", "ca.key", "-sha256", "-days", "30",
             "-subj", "/CN=club-client devserver test CA",
             "-addext", "basicConstraints=critical,CA:TRUE",
             "-addext", "keyUsage=critical,keyCertSign,cRLSign",
             "-out", "ca.pem", cwd=folder)
    _openssl("genpkey", *curve, "-out", "server.key", cwd=folder)
    _openssl("req", "-new", "-key", "server.key", "-subj", "/CN=localhost", "-out", "server.csr", cwd=folder)
    _openssl("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
             "-set_serial", "0x" + os.urandom(8).hex(), "-days", "30", "-sha256",
             "-extfile", "server.ext", "-out", "server.pem", cwd=folder)
    return tuple(os.path.join(folder, name) for name in ("ca.pem", "server.pem", "server.key"))
