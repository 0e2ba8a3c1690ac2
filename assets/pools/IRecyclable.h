#pragma once

namespace club {

// A pooled record that can put itself back into its newly made state.
class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    virtual void Reset() = 0;
};

} // namespace club
