/*
 * Puts a copy of SQLite's default file system in front of the real one and makes it the default,
 * so that writes can be refused on demand. Open places a small header before the real file object
 * and gives SQLite a method table whose functions find the real file through that header and
 * forward to it; Write looks at the owner's flag first. The object must outlive the connections
 * opened through it, since their files point into it.
 */
#pragma once

#include <sqlite3.h>

#include <cstring>

namespace testing_support {

// While one of these lives, SQLite's default file system answers every write as a full disk
// would (SQLITE_FULL) when `full` is set; reads work as usual.
class FullDiskVfs {
public:
    FullDiskVfs() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "test-full-disk";
        // SQLite allocates this many bytes per open file: the header, then the real file. With
        // three 8-byte pointers in the header, the real one starts at byte 24.
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        vfs_.pNext = nullptr;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDiskVfs() {
        sqlite3_vfs_unregister(&vfs_);
        // Names the default again, because SQLite does not promise which file system follows an
        // unregistered default.
        sqlite3_vfs_register(real_, 1);
    }
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;

    // Looked up at each write, so it can be switched while files are open.
    bool full = true;

private:
    struct File {
        // Must stay first: SQLite hands back a pointer to it, which Of casts to File.
        sqlite3_file base;
        FullDiskVfs* owner;
        sqlite3_file* real;  // laid out right after this header
    };
    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* out) {
        auto* self = static_cast<FullDiskVfs*>(vfs->pAppData);
        File& f = Of(file);
        f.owner = self;
        f.real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
        f.base.pMethods = nullptr;
        // Passes real_ and not vfs, whose pAppData now points at this object.
        const int rc = self->real_->xOpen(self->real_, name, f.real, flags, out);
        // Tests the method pointer and not rc, because SQLite closes a file whose pMethods is set
        // even when its open failed.
        if (f.real->pMethods) {
            self->methods_ = *f.real->pMethods;
            self->methods_.xClose = &Close;
            self->methods_.xRead = &Read;
            self->methods_.xWrite = &Write;
            self->methods_.xTruncate = &Truncate;
            self->methods_.xSync = &Sync;
            self->methods_.xFileSize = &FileSize;
            self->methods_.xLock = &Lock;
            self->methods_.xUnlock = &Unlock;
            self->methods_.xCheckReservedLock = &CheckReservedLock;
            self->methods_.xFileControl = &FileControl;
            self->methods_.xSectorSize = &SectorSize;
            self->methods_.xDeviceCharacteristics = &DeviceCharacteristics;
            // Memory-mapped and shared-memory access are left out: the stores use neither.
            self->methods_.iVersion = 1;
            f.base.pMethods = &self->methods_;
        }
        return rc;
    }
    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
        return Real(f)->pMethods->xRead(Real(f), buf, n, at);
    }
    static int Write(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
        if (Of(f).owner->full)
            return SQLITE_FULL;
        return Real(f)->pMethods->xWrite(Real(f), buf, n, at);
    }
    // Passed on even while full is set; only Write refuses.
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) {
        return Real(f)->pMethods->xFileSize(Real(f), size);
    }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) {
        return Real(f)->pMethods->xUnlock(Real(f), level);
    }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) {
        return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

}  // namespace testing_support
