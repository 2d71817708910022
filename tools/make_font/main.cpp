// quiltmark-make-font: writes the demo disk's "dos_font.fon" from a Linux
// console font.
//
//   quiltmark-make-font <console-font.psf[.gz]> <output.fon>
//
// Exit status 0 on success, 1 with a message on standard error otherwise.
#include "tools/make_font/dos_font.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <stdexcept>
#include <string>

using namespace quiltmark;

// The exception handler covers everything from reading the font to the rename, so a failure in any
// step ends as one message and exit status 1.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <console-font.psf[.gz]> <output.fon>\n", argv[0]);
        return 1;
    }
    try {
        std::string source = argv[1];
        const auto slash = source.find_last_of('/');
        std::string name = slash == std::string::npos ? source : source.substr(slash + 1);
        // The suffix order matters: "demo.psf.gz" loses ".gz", then ".psf", leaving "demo". The
        // size test keeps a name that is nothing but a suffix from becoming empty.
        for (const char* suffix : {".gz", ".psf"})
            if (name.size() > std::char_traits<char>::length(suffix) && name.ends_with(suffix))
                name.resize(name.size() - std::char_traits<char>::length(suffix));

        const PsfFont console = PsfFont::load(source);
        const auto fon = make_fon(dos_font_from_console_font(console, name), "DOS_FONT");

        // The bytes go beside the target first, so a write error noticed here leaves an existing
        // output untouched.
        const std::string temp = std::string(argv[2]) + ".part";
        {
            // The inner block destroys the stream, which flushes and closes the file before the
            // rename.
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(fon.data()), static_cast<std::streamsize>(fon.size()));
            if (!out)
                throw std::runtime_error("cannot write " + temp);
        }
        if (std::rename(temp.c_str(), argv[2]) != 0)
            throw std::runtime_error(std::string("cannot rename to ") + argv[2]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quiltmark-make-font: %s\n", e.what());
        return 1;
    }
}
