#pragma once
// A shared library opened by its file name (the Debian soname its headers were built for) at
// run time instead of linked, for libraries only some runs need: a linked one costs every start
// its mapping and relocation before the first frame. It stays open for the life of the process,
// as calls and callbacks into it may run until exit.
#include <mutex>
#include <string>

namespace engine {

class RuntimeLibrary {
public:
    explicit RuntimeLibrary(const char* file);
    bool IsOpen() const { return handle != nullptr; }
    // Binds a function by name. False when it is missing; Error() names the first one missing.
    template <class F>
    bool Bind(const char* name, F& into) {
        into = reinterpret_cast<F>(Find(name));
        return into != nullptr;
    }
    // Why the library could not be opened, or the first function it lacks; empty when neither.
    const std::string& Error() const { return error; }

    // A table of bound functions, filled once by `open` on the first call from any thread.
    template <class Api>
    struct Loaded {
        Api api;
        bool ok = false;
        std::string error;
    };
    template <class Api>
    static const Api* OpenOnce(Loaded<Api> (*open)(), std::string* error) {
        static std::once_flag once;
        static Loaded<Api> loaded;
        std::call_once(once, [open] { loaded = open(); });
        if (!loaded.ok && error) *error = loaded.error;
        return loaded.ok ? &loaded.api : nullptr;
    }

private:
    void* Find(const char* name);

    std::string file;
    void* handle = nullptr;
    std::string error;
};

} // namespace engine
