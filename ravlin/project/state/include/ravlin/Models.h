// Layered structural models and sets of them.
//
// A model file (".mod") holds the number of lines N, then N - 1 layer lines
// of four reals (thickness, P velocity, S velocity, density) and one
// half-space line of three reals (P velocity, S velocity, density).
#pragma once

#include <string>
#include <vector>

// Largest number of lines of a model (the attenuation program's layer limit).
constexpr int MODEL_MAX_LINES = 100;

// Where the reading of a model file stopped when the file holds no model.
struct ModelReadStop {
    enum Cause {
        Ended,      // the file ends before the number
        NotANumber, // the text in the number's place is no number of its kind
        OutOfRange, // the number of lines is outside 2 to MODEL_MAX_LINES
    };
    Cause cause = Ended;
    // The number that was not read, counted from 0 in the order the reader
    // takes them across lines: 0 the number of lines, then four for each
    // layer and three for the half-space.
    int number = 0;
    // The number of lines read (0 when number is 0).
    int count = 0;
    // The text in the number's place as written (at most 40 bytes); empty
    // when the file ended.
    std::string written;
    // Line (from 1) of the file where the reading stopped: that of the text
    // in the number's place or, when the file ended, that of its last
    // character other than white space (1 when there is none).
    int line = 0;
};

class Model {
public:
    Model() = default;
    virtual ~Model() = default;
    Model(const Model &) = default;
    Model &operator=(const Model &) = default;
    Model(Model &&) = default;
    Model &operator=(Model &&) = default;

    // Reads the model file at path and computes the depths.  0 on success;
    // 1 when the file cannot be opened, 2 when it does not hold a model of
    // 2 to MODEL_MAX_LINES lines; the model is then left empty.
    int Read_Model(const char *path);
    // The same; when path names no regular file (a FIFO, a device, a
    // directory) the result is 1 without waiting on it, and kind holds what
    // it names ("not a regular file", "Is a directory"); otherwise kind is
    // empty.
    int Read_Model(const char *path, std::string &kind);
    // The same; when the file holds no model (2), stop tells where and why
    // the reading stopped.
    int Read_Model(const char *path, std::string &kind, ModelReadStop &stop);

    // File name with its extension (ARU.mod, ARU@.mod, 000@.mod).
    std::string Name;
    // Number of lines, the half-space included.
    int Count = 0;
    // Entry Count - 1 is the half-space: thickness -1, depth
    // trunc(depth[Count - 2] / 100) * 100 + 100.  Other depths are the
    // bottoms of the layers (running sums of the thicknesses).
    std::vector<float> Thickness, Depth, P_Velocity, S_Velocity, Density;
};

// A fixed-size set of models read from one directory.
class CSet_Models {
public:
    explicit CSet_Models(int n);
    virtual ~CSet_Models() = default;

    int Size = 0;
    int Count = 0;
    std::string Directory;
    std::vector<Model> Models;
};

// The set named by a list text of blank-separated words, each followed by
// one blank: the directory, then the n model names in order.  Model names
// hold no blank; the directory is everything before the last n words, so a
// directory with blanks is kept whole.
class _MLTM : public CSet_Models {
public:
    _MLTM(int n, const char *text);
};
