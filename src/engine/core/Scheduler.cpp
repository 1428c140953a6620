/*
 * Runs delayed calls and nested coroutines on behalf of components, driven by Tick. Cancelling an
 * invocation or stopping a routine only sets a flag; the entry is erased at the end of a pass, or
 * at once for routines when none is being resumed. Each task keeps a stack of coroutine handles:
 * Resume runs one of them up to its next suspension, then Advance enters a child it awaits or
 * returns to the parent of a finished one, until the task must wait.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

// Owns the coroutine frames behind its raw handles, so erasing a task from the list is what frees
// them.
struct Scheduler::Task {
    RoutineId id;
    Component* owner;
    // The innermost running routine is at the back; the front is the one the owner started.
    std::vector<Routine::Handle> stack;
    bool stopped = false;

    ~Task() {
        // Destroying the outermost frame destroys nested children it owns, innermost first.
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            // A child handle is owned by its parent's promise until the parent resumes; clear
            // that link so the child is destroyed exactly once.
            if (it + 1 != stack.rend()) (it + 1)->promise().child = {};
            it->destroy();
        }
    }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() { Clear(); }

void Scheduler::AddInvoke(Component* owner, MethodKey key, float delay, float repeatRate, std::function<void()> call) {
    // A negative delay counts as zero. The order number breaks ties between equal due times and
    // also serves as the unique id by which RunInvocations finds the entry again.
    invocations.push_back(Invocation{owner, key, Time::CurrentTimeExact() + std::max(0.0f, delay), repeatRate,
                                     nextOrder++, std::move(call)});
}

void Scheduler::CancelInvoke(const Component* owner, const MethodKey& key) {
    for (auto& inv : invocations)
        if (inv.owner == owner && inv.key == key) inv.cancelled = true;
}

void Scheduler::CancelAllInvokes(const Component* owner) {
    for (auto& inv : invocations)
        if (inv.owner == owner) inv.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner, const MethodKey& key) const {
    return std::any_of(invocations.begin(), invocations.end(),
                       [&](const Invocation& inv) { return !inv.cancelled && inv.owner == owner && inv.key == key; });
}

bool Scheduler::IsInvoking(const Component* owner) const {
    return std::any_of(invocations.begin(), invocations.end(),
                       [&](const Invocation& inv) { return !inv.cancelled && inv.owner == owner; });
}

RoutineId Scheduler::StartRoutine(Component* owner, Routine routine) {
    if (!routine.Valid()) return 0;
    auto task = std::make_unique<Task>();
    task->id = nextRoutineId++;
    task->owner = owner;
    // Release hands the frame to the task, whose destructor now has to destroy it.
    task->stack.push_back(routine.Release());
    Task& ref = *task;
    tasks.push_back(std::move(task));
    // The first stretch runs inside this call, not at the next Tick. The routine may start others
    // meanwhile; growing the list moves only the pointers, so ref stays valid.
    Resume(ref, ref.stack.back());
    if (Advance(ref)) {
        ref.stopped = true;
        // When started from within another routine, the finished task stays flagged until a later
        // Purge.
        if (runningDepth == 0) Purge();
        return 0;
    }
    return ref.id;
}

void Scheduler::StopRoutine(RoutineId id) {
    for (auto& task : tasks)
        if (task->id == id) task->stopped = true;
    // Destroying a coroutine that is still executing is undefined, so removal waits while any
    // Resume is on the call stack.
    if (runningDepth == 0) Purge();
}

void Scheduler::StopAllRoutines(const Component* owner) {
    for (auto& task : tasks)
        if (task->owner == owner) task->stopped = true;
    if (runningDepth == 0) Purge();
}

bool Scheduler::IsRunning(RoutineId id) const {
    return std::any_of(tasks.begin(), tasks.end(), [&](const auto& t) { return t->id == id && !t->stopped; });
}

int Scheduler::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return !t->stopped; }));
}

void Scheduler::Tick() {
    RunInvocations();
    RunRoutines();
}

void Scheduler::RunInvocations() {
    const double now = Time::CurrentTimeExact();
    // Only invocations that exist now are considered, so one scheduled from a call waits a frame.
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < invocations.size(); ++i)
        if (!invocations[i].cancelled && invocations[i].due <= now) due.push_back(i);
    std::sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
        const auto& x = invocations[a];
        const auto& y = invocations[b];
        return x.due != y.due ? x.due < y.due : x.order < y.order;
    });
    std::vector<std::uint64_t> dueOrders;
    dueOrders.reserve(due.size());
    for (std::size_t i : due) dueOrders.push_back(invocations[i].order);

    for (std::uint64_t order : dueOrders) {
        // Look up by order each time: calls may append to (and reallocate) the list.
        auto it = std::find_if(invocations.begin(), invocations.end(),
                               [&](const Invocation& inv) { return inv.order == order; });
        // An earlier call in this pass may have cancelled this one, or emptied the list through
        // Clear.
        if (it == invocations.end() || it->cancelled) continue;
        // Runs a copy, since the call may grow the list and so destroy the stored function while
        // it executes.
        std::function<void()> call = it->call;
        if (it->repeatRate > 0.0f) {
            // Counts from the previous due time, not from now, so the rhythm does not drift. Due
            // 1.0 at rate 0.5, run at 2.2, becomes 1.5: one call per Tick until it catches up. Set
            // before the call, so the call can still cancel its own repeats.
            it->due += it->repeatRate;
        } else {
            it->cancelled = true;
        }
        call();
    }
    std::erase_if(invocations, [](const Invocation& inv) { return inv.cancelled; });
}

bool Scheduler::WaitOver(const RoutineWait& wait) const {
    switch (wait.kind) {
    case RoutineWait::Kind::None: return true;
    case RoutineWait::Kind::NextFrame: return Time::FrameCount() > wait.afterFrame;
    case RoutineWait::Kind::ScaledTime: return Time::CurrentTimeExact() >= wait.until;
    case RoutineWait::Kind::RealTime: return Time::UnscaledTimeExact() >= wait.until;
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
    // A parent is never woken from here; Advance resumes it when its child finishes.
    case RoutineWait::Kind::Child: return false;
    }
    return true;
}

void Scheduler::Resume(Task& task, Routine::Handle handle) {
    // The finished wait is cleared before resuming, because the routine sets its next one while it
    // runs.
    handle.promise().wait = RoutineWait{};
    // A counter rather than a flag, as a resumed routine can start another and nest this call.
    ++runningDepth;
    handle.resume();
    --runningDepth;
    (void)task;
}

// If A awaits B, the stack grows from A to A, B and B runs. Once B is done it is popped, unlinked
// and destroyed, and A goes on in the same call, without losing a frame.
bool Scheduler::Advance(Task& task) {
    while (!task.stopped && !task.stack.empty()) {
        Routine::Handle top = task.stack.back();
        if (top.done()) {
            task.stack.pop_back();
            if (task.stack.empty()) {
                top.destroy();
                return true;
            }
            // The parent owns the finished child through its promise; release it and go on.
            Routine::Handle parent = task.stack.back();
            parent.promise().child = {};
            top.destroy();
            Resume(task, parent);
            continue;
        }
        if (top.promise().child) {
            Routine::Handle child = top.promise().child;
            task.stack.push_back(child);
            Resume(task, child);
            continue;
        }
        // The innermost routine is suspended on a wait of its own, which RunRoutines tests on a
        // later pass.
        return false;
    }
    // A task stopped midway still has frames and reports false; they are freed when it is purged.
    return task.stack.empty();
}

void Scheduler::RunRoutines() {
    // Index loop: routines may start new routines while they run.
    const std::size_t count = tasks.size();
    // The count is fixed up front: routines started during the pass have already run to their
    // first wait and are not tested again in this one.
    for (std::size_t i = 0; i < count && i < tasks.size(); ++i) {
        Task& task = *tasks[i];
        if (task.stopped || task.stack.empty()) continue;
        Routine::Handle top = task.stack.back();
        if (!WaitOver(top.promise().wait)) continue;
        Resume(task, top);
        if (Advance(task)) task.stopped = true;
    }
    Purge();
}

void Scheduler::Purge() {
    std::erase_if(tasks, [](const auto& t) { return t->stopped; });
}

void Scheduler::Clear() {
    invocations.clear();
    tasks.clear();
}

} // namespace engine
