/*
 * Turns the text of a Bison report into a list of rules by reading the lines between the "Grammar"
 * heading and the one starting with "Terminals", and gives the folder set at build time, if one
 * was.
 */
#include "tests/parsing/grammarreport.h"

#include <cctype>
#include <fstream>
#include <sstream>

std::vector<CReportRule> ReadGrammarReport(const std::string& path) {
    std::vector<CReportRule> rules;
    std::ifstream in(path);
    std::string line, lhs;
    bool inGrammar = false;
    while (std::getline(in, line)) {
        if (line == "Grammar") {
            inGrammar = true;
            continue;
        }
        if (!inGrammar) continue;
        if (line.rfind("Terminals", 0) == 0) break;
        // "    7 e: e PLUS e" or "    8  | e MINUS e"
        std::istringstream words(line);
        std::string number, word;
        // Blank lines and lines that do not start with a digit are no rules.
        if (!(words >> number) || !std::isdigit(static_cast<unsigned char>(number[0]))) continue;
        CReportRule rule;
        rule.number = std::stoi(number);
        if (!(words >> word)) continue;
        if (word != "|") {
            if (word.empty() || word.back() != ':') continue;
            lhs = word.substr(0, word.size() - 1);
        }
        // An alternative written with "|" takes the left side of the last named rule, which is why
        // lhs outlives the loop pass.
        rule.lhs = lhs;
        while (words >> word)
            if (word != "%empty" && word != "ε") rule.rhs.push_back(word);
        rules.push_back(rule);
    }
    return rules;
}

std::string GrammarReportFolder() {
#ifdef TRAMVIK_GRAMMAR_REPORTS
    return TRAMVIK_GRAMMAR_REPORTS;
#else
    return std::string();
#endif
}
