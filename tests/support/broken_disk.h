// A folder on a small ext4 file system of its own (an image on a loop device)
// in which the look-up of chosen names fails as on a failing disk: the inode
// of each such name gets a wrong checksum while the file system is not
// mounted, so the kernel refuses it (EBADMSG) while every other name, and
// writing new ones, still works.
//
// It mounts: make one only inside a mount namespace of the test's own
// (runIsolated). Needs root, a free loop device, mkfs.ext4 and debugfs; ok()
// is false where one of them is missing, and the test skips.
#pragma once

#include "support/private_net.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class BrokenDisk {
public:
    BrokenDisk()
    {
        std::string name = (std::filesystem::temp_directory_path() / "broken-disk-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            return;
        scratch_ = name;
        image_ = (scratch_ / "disk.img").string();
        folder_ = scratch_ / "folder";
        std::filesystem::create_directory(folder_);
        ok_ = runProgram({"truncate", "-s", "32M", image_}) == 0 &&
              runProgram({"mkfs.ext4", "-q", "-F", "-O", "metadata_csum", image_}) == 0 && mount();
    }
    ~BrokenDisk()
    {
        // Lazily: a library the test loaded from the folder may still be
        // mapped; the namespace goes with the test all the same.
        if (mounted_)
            runProgram({"umount", "-l", folder_.string()});
        std::error_code ignored;
        std::filesystem::remove_all(scratch_, ignored);
    }
    BrokenDisk(const BrokenDisk&) = delete;
    BrokenDisk& operator=(const BrokenDisk&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& folder() const { return folder_; }

    // Makes every look-up of `name`, an entry of folder(), fail from now on.
    // Nothing may hold the file system meanwhile: no working directory in
    // the folder, no file of it open. True once a look-up fails as it
    // should.
    bool spoil(const std::string& name)
    {
        mounted_ = runProgram({"umount", folder_.string()}) != 0;
        if (mounted_ || runProgram({"debugfs", "-w", "-R", "sif /" + name + " checksum 0x1", image_}) != 0 || !mount())
            return false;
        struct stat st {};
        return ::lstat((folder_ / name).c_str(), &st) != 0 && errno != ENOENT;
    }

private:
    bool mount()
    {
        mounted_ = runProgram({"mount", "-o", "loop,errors=continue", image_, folder_.string()}) == 0;
        return mounted_;
    }

    std::filesystem::path scratch_;
    std::string image_;
    std::filesystem::path folder_;
    bool mounted_ = false;
    bool ok_ = false;
};

} // namespace testsupport
