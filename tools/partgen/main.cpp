// partgen OUTDIR: draws the sample cartoon parts and writes them as BMP files into
// OUTDIR/eye, OUTDIR/eyebrow, OUTDIR/mouth and OUTDIR/body (folders made as needed).
#include <exception>
#include <filesystem>
#include <iostream>

#include "Parts.h"
#include "platform/Picture.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: partgen OUTDIR\n";
        return 2;
    }
    try {
        const std::filesystem::path out = argv[1];
        for (const partgen::Part& part : partgen::AllParts()) {
            std::filesystem::create_directories(out / part.gallery);
            const auto path = out / part.gallery / part.name;
            vcl::SaveBitmapFile(part.picture, path.string());
            std::cout << path.string() << ' ' << part.picture.Width() << 'x' << part.picture.Height() << '\n';
        }
    } catch (const std::exception& e) {
        std::cerr << "partgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
