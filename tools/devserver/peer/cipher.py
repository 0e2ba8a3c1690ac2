"""The packet cipher: AES-CBC with PKCS7 padding, every message from the same fixed IV.

The client puts the two bytes 0xFF 0xFF before the ciphertext it sends; the server's bodies
carry no marker. The account service's "data" uses the same key and IV, without marker.
"""
import base64
import binascii

from cryptography.hazmat.primitives import padding
from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

MARKER = b"\xff\xff"


class CipherError(ValueError):
    pass


class PacketCipher:
    def __init__(self, key, iv):
        if len(key) not in (16, 24, 32):
            raise CipherError("the key must be 16, 24 or 32 bytes, not %d" % len(key))
        if len(iv) != 16:
            raise CipherError("the IV must be 16 bytes, not %d" % len(iv))
        self._key = bytes(key)
        self._iv = bytes(iv)

    @classmethod
    def from_base64(cls, key_text, iv_text):
        try:
            key = base64.b64decode(key_text, validate=True)
            iv = base64.b64decode(iv_text, validate=True)
        except (binascii.Error, TypeError, ValueError):
            raise CipherError("CryptoKey and CryptoIV must be base64 texts") from None
        return cls(key, iv)

    @property
    def key_bits(self):
        return len(self._key) * 8

    def _cipher(self):
        return Cipher(algorithms.AES(self._key), modes.CBC(self._iv))

    def encrypt(self, data):
        padder = padding.PKCS7(128).padder()
        padded = padder.update(bytes(data)) + padder.finalize()
        enc = self._cipher().encryptor()
        return enc.update(padded) + enc.finalize()

    def decrypt(self, data):
        data = bytes(data)
        if not data or len(data) % 16:
            raise CipherError("ciphertext length %d is not a positive multiple of 16" % len(data))
        dec = self._cipher().decryptor()
        padded = dec.update(data) + dec.finalize()
        unpadder = padding.PKCS7(128).unpadder()
        try:
            return unpadder.update(padded) + unpadder.finalize()
        except ValueError:
            raise CipherError("bad padding") from None

    def decrypt_client_body(self, body):
        """A body the client sent with the cipher on: marker, then ciphertext."""
        body = bytes(body)
        if body[:2] != MARKER:
            raise CipherError("enciphered body without the 0xFF 0xFF marker")
        return self.decrypt(body[2:])
