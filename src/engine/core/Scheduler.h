#pragma once
// Timed invocations and routines of every component of a scene. Driven in step 5 of the frame:
// due invocations first (in due order), then routines whose wait is over (in start order).
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

// Identifies "which method" for CancelInvoke and IsInvoking: the member-function pointer itself.
struct MethodKey {
    std::type_index type = typeid(void);
    std::array<unsigned char, 16> bytes{};

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= sizeof(bytes));
        MethodKey key;
        key.type = typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
    bool operator==(const MethodKey& o) const { return type == o.type && bytes == o.bytes; }
};

using RoutineId = std::uint64_t;

class Scheduler {
public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Scaled-time invocations. repeatRate <= 0 means once.
    void AddInvoke(Component* owner, MethodKey key, float delay, float repeatRate, std::function<void()> call);
    void CancelInvoke(const Component* owner, const MethodKey& key);
    void CancelAllInvokes(const Component* owner);
    bool IsInvoking(const Component* owner, const MethodKey& key) const;
    bool IsInvoking(const Component* owner) const;

    // Starts the routine (running it to its first wait). Returns 0 when it finished at once.
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines(const Component* owner);
    bool IsRunning(RoutineId id) const;
    int RunningRoutineCount() const;

    // Step 5 of the frame.
    void Tick();
    // Drops everything (scene teardown).
    void Clear();

private:
    struct Invocation {
        Component* owner;
        MethodKey key;
        double due;
        float repeatRate;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };
    struct Task;

    void RunInvocations();
    void RunRoutines();
    bool Advance(Task& task); // resumes as far as the task can go now; true when finished
    void Resume(Task& task, Routine::Handle handle);
    bool WaitOver(const RoutineWait& wait) const;
    void Purge();

    std::vector<Invocation> invocations;
    std::vector<std::unique_ptr<Task>> tasks;
    std::uint64_t nextOrder = 1;
    RoutineId nextRoutineId = 1;
    int runningDepth = 0; // >0 while a routine is being resumed: stops are deferred
};

} // namespace engine
