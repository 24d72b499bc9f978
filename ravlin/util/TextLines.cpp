/*
 * Reads text character by character into lines without their LF or CRLF endings. The path forms
 * empty the list and open a regular file, then pass it to the stream form, which appends until no
 * line is left and reports read errors.
 */
#include <ravlin/TextLines.h>
#include <ravlin/RegularFiles.h>

bool ReadTextLine(std::FILE *f, std::string &line)
{
    line.clear();
    bool read = false;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        read = true;
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return true;
        }
        line.push_back(static_cast<char>(c));
    }
    // True for a last line without a newline, false when nothing was left to read.
    return read;
}

bool ReadTextLines(std::FILE *f, std::vector<std::string> &lines)
{
    std::string line;
    while (ReadTextLine(f, line))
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
