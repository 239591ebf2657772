#pragma once
// Reads the rule list of a Bison report (.output) written at build time, to compare Bison's rule
// numbers with the production numbers the reduce actions use.
#include <string>
#include <vector>

struct CReportRule {
    int number = -1;
    std::string lhs;
    std::vector<std::string> rhs;
};

// The rules of the report's "Grammar" section in order; empty when the file cannot be read.
std::vector<CReportRule> ReadGrammarReport(const std::string& path);
// The folder of the grammar reports; empty when the build did not say.
std::string GrammarReportFolder();
