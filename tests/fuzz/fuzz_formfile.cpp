// Fuzz target: form files (the dialog editor's auto-save copies among them). The input is a whole file,
// read as the form document reads it: a read that stops says where and why. What was read is written
// again, and that file must read completely and write again byte for byte.
#include <cstdint>
#include <string>
#include <vector>

#include "formmodel/formclasses.h"
#include "formmodel/formfile.h"
#include "formmodel/formsettings.h"
#include "tests/fuzz/readerfuzz.h"

namespace {

// What a form document does after the read: the view object and the frame object join the view (none
// here), which gives a view object without layers its default layer.
FormReadStatus Read(const std::vector<BYTE>& bytes, FormFileContent& content) {
    const FormReadStatus status = ReadFormFile(bytes, content, nullptr);
    content.body.viewObject->SetView(nullptr);
    content.frameObject->SetView(nullptr);
    return status;
}

std::vector<BYTE> Write(const FormFileContent& content) {
    CArchive out;
    WriteFramePart(out, *content.frameObject);
    std::vector<CHyperOb*> objects;
    for (const auto& object : content.body.objects)
        objects.push_back(object.get());
    WriteFormBody(out, content.settings, objects, content.body.viewObject.get());
    return out.GetBuffer();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        readerfuzz::Context();
        RegisterFormModelClasses();
        return true;
    }();
    (void)registered;
    readerfuzz::Context().Reset();
    FormFileContent content;
    const FormReadStatus status = Read(std::vector<BYTE>(data, data + size), content);
    if (!status.complete) {
        if (status.Describe().empty()) readerfuzz::Fail("a stopped read without a message");
        return 0;
    }
    const std::vector<BYTE> first = Write(content);
    FormFileContent again;
    const FormReadStatus reread = Read(first, again);
    if (!reread.complete) readerfuzz::Fail("the form written does not read: " + reread.Describe());
    const std::vector<BYTE> second = Write(again);
    if (second != first) readerfuzz::Fail("the second write of the form differs");
    return 0;
}
