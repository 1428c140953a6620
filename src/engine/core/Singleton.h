#pragma once
// The one instance of a component that the rest of the code reaches by name: `T::instance` is
// set when the component is created and cleared when it is destroyed (only if it still points at
// this one, so a newer instance is never cleared by an older one going away).
//
//   class ScoreKeeper : public engine::Singleton<ScoreKeeper> {
//       ...
//   };
//   if (ScoreKeeper::instance) ScoreKeeper::instance->Add(10);
//
// A borrowed instance pointer is valid while the component lives; check it for null wherever
// the component may be missing (tests build partial scenes, and no scene at all between loads).
#include "engine/core/Component.h"

#if defined(__GNUC__) || defined(__clang__)
#define RR_NO_SANITIZE_VPTR __attribute__((no_sanitize("vptr")))
#else
#define RR_NO_SANITIZE_VPTR
#endif

namespace engine {

template <class T>
class Singleton : public Component {
public:
    static inline T* instance = nullptr;

protected:
    // The cast runs while T is not yet (or no longer) built, which the sanitizer's type check
    // reports; the pointer it makes is only used once T is whole, so that check is off here.
    RR_NO_SANITIZE_VPTR Singleton() { instance = static_cast<T*>(this); }
    RR_NO_SANITIZE_VPTR ~Singleton() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

} // namespace engine
