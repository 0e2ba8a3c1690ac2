"""The devserver's building blocks: envelope records, cipher, game socket, HTTP services, control."""
