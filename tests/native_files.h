#pragma once

#include <QByteArray>
#include <cstdio>
#include <sys/stat.h>

// Files named by the bytes of their paths, also where those are not UTF-8, as devices may hold them.
inline bool writeNative(const QByteArray& path, const QByteArray& bytes) {
    FILE* file = std::fopen(path.constData(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), file) == size_t(bytes.size());
    return std::fclose(file) == 0 && written;
}

inline bool isNativeFile(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}
