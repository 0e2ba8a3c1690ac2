/*
 * Replaces a file in fixed steps: write a temporary file, set its mode, flush, close, rename, then
 * sync the folder. TempFile owns the descriptor and the temporary name throughout, so an exception
 * at any step before the rename runs its destructor, which closes and deletes.
 */
#include "core/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace club {

namespace {

[[noreturn]] void ThrowErrno(int error, const std::string& what)
{
    throw std::system_error(error, std::generic_category(), what);
}

class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target)
    {
        // Built from the full target path, since rename works only within one file system. mkstemp
        // fills in the six X characters in place, hence the writable, null-terminated copy.
        std::string pattern = target.string() + AtomicFile::TempMarker + "XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        fd_ = ::mkstemp(buffer.data());
        if (fd_ < 0) {
            ThrowErrno(errno, "cannot create a temporary file beside " + target.string());
        }
        path_.assign(buffer.data());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile()
    {
        CloseQuietly();
        if (!renamed_) {
            ::unlink(path_.c_str());
        }
    }

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }

    void Close()
    {
        // The member is cleared before closing, so that after a failed close the destructor does
        // not close the same number again.
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) {
            ThrowErrno(errno, "cannot close " + path_);
        }
    }
    void MarkRenamed() { renamed_ = true; }

private:
    void CloseQuietly()
    {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

    int fd_ = -1;
    std::string path_;
    bool renamed_ = false;
};

void WriteAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from the count done. Empty
        // input writes nothing and leaves an empty file.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno(errno, "cannot write " + path);
        }
        done += static_cast<std::size_t>(n);
    }
}

void SyncFolder(const std::filesystem::path& folder)
{
    // A bare file name has an empty parent path, which here means the current folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        // The rename is durable only once the folder entry is; a failure here loses nothing.
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void AtomicFile::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    TempFile temp(path);
    WriteAll(temp.Fd(), bytes, temp.Path());
    // mkstemp creates the file readable by its owner only; fchmod sets the exact mode regardless
    // of the umask.
    if (::fchmod(temp.Fd(), 0644) != 0) {
        ThrowErrno(errno, "cannot set the mode of " + temp.Path());
    }
    if (::fsync(temp.Fd()) != 0) {
        ThrowErrno(errno, "cannot flush " + temp.Path());
    }
    temp.Close();
    if (::rename(temp.Path().c_str(), path.c_str()) != 0) {
        ThrowErrno(errno, "cannot replace " + path.string());
    }
    // From here the temporary name is gone, so the destructor must not unlink it.
    temp.MarkRenamed();
    SyncFolder(path.parent_path());
}

} // namespace club
