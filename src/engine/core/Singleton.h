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

namespace engine {

template <class T>
class Singleton : public Component {
public:
    static inline T* instance = nullptr;

protected:
    Singleton() { instance = static_cast<T*>(this); }
    ~Singleton() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }
};

} // namespace engine
