#pragma once

#include <string>

namespace club {

// The packet and file cipher's key and initialisation vector, as base64 texts. The app
// configuration fills them from `--config FILE`; the development server and the content packer read
// the same file, so all three speak the same cipher. These texts are secrets: never log them.
struct CryptoSettings {
    // AES key: base64 of 16, 24 or 32 bytes (AES-128, -192 or -256 in CBC mode).
    std::string Key;
    // Initialisation vector: base64 of 16 bytes (24 characters).
    std::string IV;

    // The development values that ship with the project in config/dev-settings.json (AES-256-CBC).
    // Deployments supply their own.
    //   Key "ULLLo+V19ARjCfjQNbJoAfSqDwAPKAwgRC6lZH0HpwY="
    //   IV  "3i8splK/CB9ul81SAUjngA=="
    static CryptoSettings Development()
    {
        return {"ULLLo+V19ARjCfjQNbJoAfSqDwAPKAwgRC6lZH0HpwY=", "3i8splK/CB9ul81SAUjngA=="};
    }
};

} // namespace club
