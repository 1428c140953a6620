/*
 * Builds the shared fixtures on first request and keeps them for the rest of the process, and
 * turns notifications into strings a test can compare. The clips are parsed against the shared
 * skeleton, so asking for the library builds the skeleton first.
 */
#include "AnimTestSupport.h"

#include <stdexcept>

namespace animtest {

std::shared_ptr<const engine::SkeletonData> TestSkeleton() {
    static std::shared_ptr<const engine::SkeletonData> data = [] {
        std::string error;
        auto parsed = engine::SkeletonData::Parse(SkeletonJson, "Test", error);
        // Throwing keeps a broken fixture from being handed out as null, and the parser's message
        // says what is wrong.
        if (!parsed) throw std::runtime_error("test skeleton: " + error);
        return parsed;
    }();
    return data;
}

std::shared_ptr<const engine::AnimationLibrary> TestLibrary() {
    static std::shared_ptr<const engine::AnimationLibrary> library = [] {
        std::string error;
        auto parsed = engine::AnimationLibrary::Parse(ClipsJson, TestSkeleton(), error);
        if (!parsed) throw std::runtime_error("test clips: " + error);
        return parsed;
    }();
    return library;
}

engine::AnimationState::Listener Recorder::Listener() {
    // The listener holds a pointer to this recorder, which must therefore stay in place while
    // connected.
    return [this](const engine::AnimationNotification& n) {
        using Type = engine::AnimationNotification::Type;
        const std::string name = n.entry ? n.entry->Name() : std::string("?");
        switch (n.type) {
        case Type::Start: log.push_back("start:" + name); break;
        case Type::Interrupt: log.push_back("interrupt:" + name); break;
        case Type::End: log.push_back("end:" + name); break;
        case Type::Complete: log.push_back("complete:" + name); break;
        case Type::Event: log.push_back("event:" + n.event->name); break;
        }
    };
}

} // namespace animtest
