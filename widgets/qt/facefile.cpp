#include "widgets/qt/facefile.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <unistd.h>

namespace {

// An open face file, read as FreeType asks. Most of its requests are a few bytes each (a
// table's entries, a glyph's metrics), so the last pages read are kept and serve them.
struct FaceFile {
    static constexpr unsigned long pageSize = 4096;
    static constexpr std::size_t pages = 8;

    FT_StreamRec stream{};
    int fd = -1;
    std::array<long, pages> pageAt{};
    std::array<unsigned long, pages> pageLength{};
    std::size_t nextPage = 0;
    std::size_t lastPage = 0;
    // Left as they are until read into: a page's bytes count only up to its pageLength.
    std::array<std::array<unsigned char, pageSize>, pages> page;

    FaceFile() { pageAt.fill(-1); }

    // All of [offset, offset + count) that the file holds, from the file itself.
    unsigned long readFile(unsigned long offset, unsigned char *buffer, unsigned long count) const
    {
        unsigned long done = 0;
        while (done < count) {
            const ssize_t got = pread(fd, buffer + done, count - done, off_t(offset + done));
            if (got <= 0)
                break;
            done += static_cast<unsigned long>(got);
        }
        return done;
    }

    // The kept page of the file that holds `offset`, read if need be. FreeType mostly reads on
    // from where it stopped, so the page last used is looked at first.
    std::size_t pageOf(unsigned long offset)
    {
        const long at = long(offset / pageSize);
        if (pageAt[lastPage] == at)
            return lastPage;
        for (std::size_t i = 0; i < pages; ++i)
            if (pageAt[i] == at)
                return lastPage = i;
        const std::size_t i = nextPage;
        nextPage = (nextPage + 1) % pages;
        pageLength[i] = readFile(static_cast<unsigned long>(at) * pageSize, page[i].data(), pageSize);
        pageAt[i] = at;
        return lastPage = i;
    }

    unsigned long read(unsigned long offset, unsigned char *buffer, unsigned long count)
    {
        if (count >= pageSize)
            return readFile(offset, buffer, count);
        unsigned long done = 0;
        while (done < count) {
            const unsigned long at = offset + done;
            const std::size_t i = pageOf(at);
            const unsigned long inPage = at % pageSize;
            if (inPage >= pageLength[i])
                break; // past the end of the file
            const unsigned long n = std::min(count - done, pageLength[i] - inPage);
            std::memcpy(buffer + done, page[i].data() + inPage, n);
            done += n;
        }
        return done;
    }
};

unsigned long readFace(FT_Stream stream, unsigned long offset, unsigned char *buffer, unsigned long count)
{
    auto *file = static_cast<FaceFile *>(stream->descriptor.pointer);
    if (count == 0) // a seek, which FreeType wants answered with 0 where it lies in the file
        return offset <= stream->size ? 0 : 1;
    return file->read(offset, buffer, count);
}

// FreeType's opening of a face from a stream, from the FreeType the toolkit loaded. The program
// does not name FreeType among its own libraries: placed there, it would stand before the C and
// C++ libraries in the search of every symbol the program and its libraries bind at start.
using OpenFace = FT_Error (*)(FT_Library, const FT_Open_Args *, FT_Long, FT_Face *);

OpenFace freetypeOpenFace()
{
    static const auto open = reinterpret_cast<OpenFace>(dlsym(RTLD_NEXT, "FT_Open_Face"));
    return open;
}

void closeFace(FT_Stream stream)
{
    auto *file = static_cast<FaceFile *>(stream->descriptor.pointer);
    close(file->fd);
    delete file;
}

} // namespace

// FreeType's opening of a face by its file's name, the one Qt and the font system call, read
// through a stream instead of mapping the file. Defined in the program, it stands for
// FreeType's own in every library the program loads.
extern "C" FT_Error FT_New_Face(FT_Library library, const char *path, FT_Long index, FT_Face *face)
{
    const OpenFace openFace = freetypeOpenFace();
    if (!openFace)
        return FT_Err_Unimplemented_Feature;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FT_Err_Cannot_Open_Resource;
    const off_t size = lseek(fd, 0, SEEK_END);
    auto *file = size > 0 ? new (std::nothrow) FaceFile : nullptr;
    if (!file) {
        close(fd);
        return size > 0 ? FT_Err_Out_Of_Memory : FT_Err_Cannot_Open_Resource;
    }
    file->fd = fd;
    file->stream.size = static_cast<unsigned long>(size);
    file->stream.descriptor.pointer = file;
    file->stream.read = readFace;
    file->stream.close = closeFace;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = &file->stream;
    // FreeType closes the stream when the face goes, and at once if it cannot be opened.
    return openFace(library, &args, index, face);
}

namespace widgets::qt {

bool readFacesWithoutMapping()
{
    // The libraries reach the program's definition only where the link exported it.
    return freetypeOpenFace() && dlsym(RTLD_DEFAULT, "FT_New_Face") == reinterpret_cast<void *>(&FT_New_Face);
}

} // namespace widgets::qt
