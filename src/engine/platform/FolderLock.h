#pragma once
// An exclusive hold on a data folder for the life of the object, so two copies of the program
// never write the same records: flock() on the file ".lock" in the folder, which also names the
// holder's process id. The kernel lets go when the process ends in any way (kill -9 included),
// so a crash never leaves the folder locked; a stale ".lock" file is harmless.
#include <filesystem>
#include <string>

namespace engine {

class FolderLock {
public:
    enum class Outcome {
        Held,   // this process holds the folder
        InUse,  // another process holds it; `holder` names it when known
        Failed, // the lock file could not be made (a read-only folder): nothing is held
    };
    static constexpr const char* FileName = ".lock";

    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    Outcome Result() const { return outcome; }
    // The holder's process id as written in the lock file (empty when unknown), for InUse.
    const std::string& Holder() const { return holder; }
    // What went wrong, for Failed.
    const std::string& Error() const { return error; }

private:
    int fd = -1;
    Outcome outcome = Outcome::Failed;
    std::string holder;
    std::string error;
};

} // namespace engine
