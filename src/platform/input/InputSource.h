#pragma once
// Where input comes from: a script (tests, the headless runner) or a window front end
// (keyboard, mouse, touch). A source is polled once per frame, before the edges are latched,
// and writes what it holds through Input's setters.
namespace platform {

class Input;

class InputSource {
public:
    virtual ~InputSource() = default;
    /// Writes this frame's state (keys, buttons, axes, device keys) into `input`; called at
    /// frame begin, before the latch.
    virtual void poll(Input& input) = 0;
};

}  // namespace platform
