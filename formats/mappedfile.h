#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A regular file mapped read-only into memory, where the system allows it. Mapping saves the
// reader a copy into fresh memory, which costs more than the parsing itself on some machines.
//
// When another program cuts the file short while it is mapped, the pages past the new end cannot be
// read, and the system would end the process with SIGBUS; so it would when a page fails to read
// from a network or removable disk. Such a fault inside a mapping is caught:
// the rest of the mapping is replaced with zero bytes and the mapping is marked as cut, which the
// reader must ask through WasCut() once it is done, before it trusts what it read.
class TMappedFile {
public:
    // Maps `size` bytes of the open file `fd`; IsMapped() says whether that worked.
    TMappedFile(int fd, qint64 size);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    bool IsMapped() const { return data_ != nullptr; }
    QByteArrayView View() const { return QByteArrayView(data_, size_); }
    bool WasCut() const;

private:
    const char* data_ = nullptr;
    qsizetype size_ = 0;
    int slot_ = -1;
};
