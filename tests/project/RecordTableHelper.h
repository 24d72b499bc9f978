// Record tables built in memory for the list tests.
#pragma once

#include <ravlin/record.h>

#include <memory>
#include <string>
#include <vector>

struct TestRecord {
    std::string sta, orbit, chan;
    std::string suffix = "BHZ";
    double lddate = 1084765572.0; // 5/17/2004 3:46:12
    std::string dfile = "";
    int nsamp = 100;
};

// A database handle named by wfdisc whose record table holds the records
// in the given order.
std::unique_ptr<CDbeSeis> MakeRecordTable(const std::string &wfdisc,
                                          std::initializer_list<TestRecord> records);
std::unique_ptr<CDbeSeis> MakeRecordTable(const std::string &wfdisc, const std::vector<TestRecord> &records);
