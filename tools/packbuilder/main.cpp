// packbuilder <manifest> <resource folder> <generated folder> <pack> [<depfile>]
// Builds the resource pack from the manifest: each entry's bytes are read
// from its source (below the resource folder, or below the generated folder
// for a source written "@..."), XORed with its key and written in manifest
// order. The pack is replaced only when the whole build succeeded. The
// depfile names every file read, for the build to know when to run again.
#include "tools/packbuilder/PackManifest.h"
#include "tools/packbuilder/PackWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

bool writeFileAtomically(const std::string& path, const void* bytes, size_t size)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(static_cast<const char*>(bytes), std::streamsize(size)) || !file.flush())
            return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

std::string escapeForDepfile(const std::string& path)
{
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            escaped += '\\';
        escaped += c == '$' ? std::string("$$") : std::string(1, c);
    }
    return escaped;
}

int fail(const std::string& message)
{
    std::fprintf(stderr, "packbuilder: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6)
        return fail("usage: packbuilder <manifest> <resource folder> <generated folder> <pack> [<depfile>]");
    const std::string manifestPath = argv[1];
    const std::string resourceFolder = std::string(argv[2]) + "/";
    const std::string generatedFolder = std::string(argv[3]) + "/";
    const std::string packPath = argv[4];

    std::vector<uint8_t> manifestBytes;
    if (!readFile(manifestPath, manifestBytes))
        return fail("cannot read " + manifestPath);
    std::vector<PackManifestEntry> manifest;
    std::string error;
    if (!parsePackManifest(std::string(manifestBytes.begin(), manifestBytes.end()), manifest, error))
        return fail(manifestPath + ": " + error);

    std::vector<PackEntryBytes> entries;
    std::string depends = escapeForDepfile(packPath) + ": " + escapeForDepfile(manifestPath);
    for (const PackManifestEntry& line : manifest) {
        const std::string source = (line.generated ? generatedFolder : resourceFolder) + line.source;
        PackEntryBytes entry;
        entry.name = line.name;
        if (!readFile(source, entry.data))
            return fail(manifestPath + ": line " + std::to_string(line.line) + ": cannot read " + source);
        for (uint8_t& byte : entry.data)
            byte ^= line.key;
        entries.push_back(std::move(entry));
        depends += " \\\n  " + escapeForDepfile(source);
    }

    std::vector<uint8_t> pack;
    if (!writePack(entries, pack))
        return fail("an entry does not fit the pack format");
    if (!writeFileAtomically(packPath, pack.data(), pack.size()))
        return fail("cannot write " + packPath);
    depends += "\n";
    if (argc == 6 && !writeFileAtomically(argv[5], depends.data(), depends.size()))
        return fail(std::string("cannot write ") + argv[5]);
    return 0;
}
