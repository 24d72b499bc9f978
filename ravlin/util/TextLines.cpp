#include <ravlin/TextLines.h>
#include <ravlin/RegularFiles.h>

bool ReadTextLines(std::FILE *f, std::vector<std::string> &lines)
{
    std::string line;
    bool pending = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
            pending = false;
        } else {
            line.push_back(static_cast<char>(c));
            pending = true;
        }
    }
    if (pending)
        lines.push_back(line);
    return !std::ferror(f);
}

bool ReadTextLines(const char *path, std::vector<std::string> &lines)
{
    std::string kind;
    return ReadTextLines(path, lines, kind);
}

bool ReadTextLines(const char *path, std::vector<std::string> &lines, std::string &kind)
{
    lines.clear();
    std::FILE *f = Open_Regular_File(path, kind);
    if (!f)
        return false;
    const bool ok = ReadTextLines(f, lines);
    std::fclose(f);
    return ok;
}
