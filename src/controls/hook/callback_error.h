#pragma once
// Reports an error that a hook callback let out, instead of letting it reach the event loop.

namespace controls::hook {

// Call from inside a catch block.
void reportCallbackError() noexcept;

} // namespace controls::hook
