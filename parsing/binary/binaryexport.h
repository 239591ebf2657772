#pragma once
// CBinaryExport: one export of translated binary modules, in four steps. Plan the outputs: every
// module of the store is copied to its output path. Read the trees: the plug-in reads the copies and
// the sources, every language. Fill the records: the records of the translated resources are filled
// from the store and put into the copy's tree. Write: the plug-in writes the trees back. A resource
// the project does not translate (or does not model at all) is written back exactly as it was read.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "plugin/records/records.h"

class CResourceObject;
class CResourceStore;
class CRunContext;
struct IParse;
struct IUnknown;

class CBinaryExport {
public:
    // The "Binary Output" switches.
    struct Switches {
        bool dialogs = false, graphics = false, menus = false, strings = false, user = false, version = false;
        bool accelerators = false;
        bool add = false, inPlace = false;
        // The mask bits of the kinds whose translations the written modules take.
        std::uint32_t kinds = 0;
    };

    // `context`: the command's context, whose settings hold the "Binary Output" switches, whose storage
    // keeps the edited images and whose output and prompts tell what could not be written.
    CBinaryExport(const CRunContext& context, CResourceStore& store, LCID runLanguage);
    ~CBinaryExport();
    CBinaryExport(const CBinaryExport&) = delete;
    CBinaryExport& operator=(const CBinaryExport&) = delete;

    // Writes the translated copies below `outputFolder`, each module at its place relative to
    // `sourceBase`. True when the plug-in wrote the modules it could read, false when it could not be
    // bound or could not read the modules.
    bool Run(const std::string& sourceBase, const std::string& outputFolder);
    // The modules of the last run that could not be written (each one is in the Log).
    int GetFailedCount() const { return m_failed; }

private:
    // One output module and the resources it receives.
    struct Module {
        std::string source;
        std::string output;
        std::vector<CResourceObject*> resources;
    };
    // The plug-in object of one parse, released with the export.
    struct Plugin {
        IUnknown* unknown = nullptr;
        IParse* parse = nullptr;
        bool Create();
        ~Plugin();
        // Containers of a parse of `files`, by path; false when the parse failed.
        bool Parse(const std::vector<std::string>& files, std::map<std::string, CContainerWin32*>& out);
    };

    // The modules the store's resources come from.
    int CountModules();
    // Step 1: the output path of every module with binary resources; the module is copied there (or,
    // adding to existing modules, must be there). Modules that cannot be written are logged and left.
    void PlanOutputs(const std::string& sourceBase, const std::string& outputFolder);
    // The output of one module; empty (logged) when it cannot be written.
    std::string PlanModule(const std::string& key, const std::string& baseFolder,
                           const std::string& outFolder);
    // Step 2: both sides read in every language; false when the plug-in could not read them.
    bool ReadTrees();
    // Step 3: the records of one module's translated resources filled and put into its written tree.
    void FillRecords(Module& module, CContainerWin32& into, CContainerWin32& from);
    // Step 4: the plug-in writes the trees.
    void Write(T_LST_RES_CONTAINER& list);

    const CRunContext& m_context;
    CResourceStore& m_store;
    const LCID m_runLanguage;
    const DWORD m_target; // the language the translated records take
    Switches m_switches;
    Plugin m_written;                        // reads and writes the copies
    Plugin m_sources;                        // reads the source modules
    std::map<std::string, Module> m_modules; // by the module's path as the store gives it
    std::map<std::string, CContainerWin32*> m_writtenTrees, m_sourceTrees;
    int m_failed = 0;
};
