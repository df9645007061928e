// contentcheck <folder holding td/> [source folder...]: checks the game's data folder and prints every
// problem as "file:line: message". Exit code 0 when the data is sound, 1 when problems were found.

#include "ContentChecker.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: contentcheck <folder holding td/> [source folder whose Get(u\"key\") keys must "
                     "exist...]\n";
        return 2;
    }
    ContentChecker checker(argv[1]);
    for (int i = 2; i < argc; ++i)
        checker.AddSourceFolder(argv[i]);
    std::vector<ContentProblem> problems = checker.Run();
    for (const ContentProblem& problem : problems)
        std::cout << problem.Text() << "\n";
    if (!problems.empty())
    {
        std::cout << problems.size() << " problem(s) in " << argv[1] << "\n";
        return 1;
    }
    std::cout << "content ok\n";
    return 0;
}
