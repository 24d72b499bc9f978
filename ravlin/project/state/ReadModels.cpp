// Scanning the MODELS directory of the working directory.
#include <ravlin/ModelChecks.h>
#include <ravlin/ProjectState.h>
#include <ravlin/util.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace {

// A model file name contains ".mod", has no second '.' after its first one
// and no blank (the list text separates names by blanks).
bool validModelName(const char *name)
{
    if (!std::strstr(name, ".mod") || std::strchr(name, ' '))
        return false;
    const char *dot = std::strchr(name, '.');
    return !std::strchr(dot + 1, '.');
}

// The name of a model file without the part from its last '.'.
std::string withoutExtension(const std::string &file)
{
    return file.substr(0, file.rfind('.'));
}

// Why a valid model file is passed over, or an empty text: a user model's
// name is its file name without the extension, and it must fit the
// project's model-name field, as the lists and the model-station pairs
// keep it.  Cut to that width, two files such as pacific1.mod and
// pacific2.mod would both be listed as PACIFIC and neither could be
// chosen.  A 3SMAC model keeps its whole file name.
std::string passedOverReason(const std::string &file)
{
    if (std::strchr(file.c_str(), '@'))
        return std::string();
    const std::string name = withoutExtension(file);
    const std::string why = Model_Name_Length_Refusal(name);
    return why.empty() ? why : "Its name without the extension, '" + name + "', " + why;
}

// The user model name of a file: without the part from its last '.', in
// upper case.
std::string userModelName(const char *file)
{
    std::string name = withoutExtension(file);
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    StrToUpper(buf.data());
    return buf.data();
}

} // namespace

int RavlinProjectState::Read_RecMod_list(char *message)
{
    const std::string path = std::string(Working_directory) + "/MODELS";
    std::fprintf(stderr, "Directory Name for reading Models: %s\n", path.c_str());

    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !(st.st_mode & S_IRUSR)) {
        std::snprintf(message, PROJECT_MESSAGE_SIZE, "System error. '%s' Directory. \n    Try again or Quit\n",
                     path.c_str());
        return -1;
    }

    // The entries in the directory's own order; both passes walk them.
    std::vector<std::string> files;
    if (S_ISDIR(st.st_mode)) {
        DIR *dir = opendir(path.c_str());
        if (!dir) {
            std::snprintf(message, PROJECT_MESSAGE_SIZE, "Can't open %s Directory\n", path.c_str());
            return -2;
        }
        while (const struct dirent *e = readdir(dir)) {
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                files.push_back(e->d_name);
        }
        closedir(dir);
    }

    // First pass: warn about misnamed files and user models whose names do
    // not fit, keep the others, count the user models.
    std::vector<std::string> kept;
    int users = 0;
    for (const std::string &f : files) {
        const bool valid = validModelName(f.c_str());
        const std::string why = valid ? passedOverReason(f) : std::string();
        if (!valid || !why.empty()) {
            std::string text = "Warning: MODELS directory contains file " + f +
                               "\n It does not correspond to the Model File Name agreement \n"
                               " This model will be ignored ";
            if (!why.empty())
                text += "\n " + why;
            Beep();
            Show_Notice(text.c_str());
            continue;
        }
        kept.push_back(f);
        if (!std::strchr(f.c_str(), '@'))
            ++users;
    }
    // Model names carry no case: the model of a name is looked up without
    // regard to case, so two files whose names differ only in case would
    // leave the choice to the directory's order.  Such a directory is
    // refused before the lists change.
    std::unordered_map<std::string, const std::string *> folded;
    for (const std::string &f : kept) {
        const auto seen = folded.emplace(StrToLowerCopy(f), &f);
        if (!seen.second) {
            std::snprintf(message, PROJECT_MESSAGE_SIZE,
                          "Error: Model files '%s/%s' and '%s/%s' differ only in the case of their names; "
                          "a model is named without regard to case, so rename or remove one of them\n",
                          path.c_str(), seen.first->second->c_str(), path.c_str(), f.c_str());
            std::fprintf(stderr, "%s", message);
            return -12;
        }
    }
    Model_List.clear();
    if (users == 0)
        std::fprintf(stderr, "Info '%s'  \n   Directory does not contain user's models\n",
                     path.c_str());

    // Second pass: the user model list and the list text of all models.
    std::string listText = path + " ";
    int count = 0;
    for (const std::string &f : kept) {
        if (!std::strchr(f.c_str(), '@'))
            Model_List.append(userModelName(f.c_str()).c_str());
        listText += f + " ";
        ++count;
    }
    std::fprintf(stderr, "Number of User's Models:  %d\n", Model_List.count());

    Model_Set.reset();
    Model_Set.reset(new _MLTM(count, listText.c_str()));
    for (Model &m : Model_Set->Models) {
        std::string file = Model_Set->Directory + "/" + m.Name;
        std::string text;
        if (Read_Checked_Model(m, file.c_str(), text) != 0) {
            // The model may be one that no station uses: say why it matters.
            text += "   It is a file of MODELS, which every run reads, whether its model is used or not: mend it "
                    "or move it out of MODELS\n";
            std::snprintf(message, PROJECT_MESSAGE_SIZE, "%s", text.c_str());
            std::fprintf(stderr, "%s", message);
            return -11;
        }
    }

    // Summary: the user model names in quotes, eight to a line.
    size_t slash = path.rfind('/');
    std::string summary = "Dir:  '" + path.substr(slash + 1) + "':\n";
    if (Model_List.count() > 0) {
        summary += "'";
        for (int i = 0; i < Model_List.count(); ++i) {
            if (i > 0)
                summary += (i % 8 == 0) ? "\n'" : "'";
            summary += std::string(Model_List.entry(i)) + "' , ";
        }
        summary.erase(summary.rfind(','));
    }
    std::fprintf(stderr, "%s\n", summary.c_str());
    std::snprintf(message, PROJECT_MESSAGE_SIZE, "User's Models: %d  %s\n", Model_List.count(), summary.c_str());
    return 0;
}

std::string Model_Name_Refusal(const std::string &workingDirectory, const std::string &name)
{
    const std::string models = workingDirectory + "/MODELS";
    if (name.empty())
        return "is empty; it names a model of " + models + " (NAME for NAME.mod)";
    const std::string tooLong = Model_Name_Length_Refusal(name);
    if (!tooLong.empty())
        return tooLong;
    if (name.find('/') != std::string::npos)
        return "holds a '/'; it names a model of " + models + " (NAME for NAME.mod), not a path";
    for (unsigned char c : name)
        if (std::isspace(c) || std::iscntrl(c))
            return "holds a blank or a control character, which no model name holds";
    if (name.find('.') != std::string::npos)
        return "holds a '.'; a model is named without its extension (NAME for NAME.mod), and NAME holds no '.'";

    // The model as the scan of MODELS finds it: the first file of the
    // directory's own order whose name is NAME.mod, without regard to case.
    const std::string file = name + ".mod";
    DIR *dir = opendir(models.c_str());
    if (!dir)
        return "is not a model of " + models + ": the directory cannot be read (" + std::strerror(errno) + ")";
    std::string found, misnamed;
    while (const struct dirent *e = readdir(dir)) {
        if (strcasecmp(e->d_name, file.c_str()) != 0)
            continue;
        if (validModelName(e->d_name)) {
            found = e->d_name;
            break;
        }
        if (misnamed.empty())
            misnamed = e->d_name;
    }
    closedir(dir);
    if (found.empty() && !misnamed.empty())
        return "is not a model of " + models + ": its file " + misnamed +
               " does not follow the model file name rule (NAME.mod), so the model reader passes it over";
    if (found.empty())
        return "is not a model of " + models + ": there is no file " + file + " (compared without regard to case)";

    const std::string path = models + "/" + found;
    Model model;
    std::string message;
    if (Read_Checked_Model(model, path.c_str(), message) != 0)
        return "names " + path + ", which the model reader refuses: " + message;
    return std::string();
}

std::string Model_Name_Length_Refusal(const std::string &name)
{
    const size_t width = PROJECT_STATION_WIDTH - 1;
    if (name.size() <= width)
        return std::string();
    return "has " + std::to_string(name.size()) + " bytes; a model name has at most " + std::to_string(width) +
           " (the project's model-name field)";
}
