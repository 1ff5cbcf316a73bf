#include "game/levels/level_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include <fmt/format.h>
#include <pugixml.hpp>
#include <unistd.h>

#include "game/levels/level_float_text.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRoot = "BolumXML";
constexpr const char* kList = "BolumNesneleri";
constexpr const char* kRecord = "BolumNesnesi";
constexpr const char* kName = "Isim";
constexpr const char* kParent = "Ebeveyn";

struct NumberField {
    std::string_view element;
    float NesneVerileri::*field;
};

// In the order they are written.
constexpr std::array<NumberField, 9> kNumberFields{{
    {"PozX", &NesneVerileri::pozX},
    {"PozY", &NesneVerileri::pozY},
    {"PozZ", &NesneVerileri::pozZ},
    {"RotX", &NesneVerileri::rotX},
    {"RotY", &NesneVerileri::rotY},
    {"RotZ", &NesneVerileri::rotZ},
    {"SkalaX", &NesneVerileri::SkalaX},
    {"SkalaY", &NesneVerileri::SkalaY},
    {"SkalaZ", &NesneVerileri::SkalaZ},
}};

// A lone white-space text is a name like any other, so it is kept. Line ends inside text are
// left as written: the writer cannot escape a carriage return there, and normalising it would
// change the name.
constexpr unsigned kParseOptions = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_eol;

// ---- writing

class StringWriter final : public pugi::xml_writer {
public:
    explicit StringWriter(std::string& out) : out_(out) {}
    void write(const void* data, std::size_t size) override {
        out_.append(static_cast<const char*>(data), size);
    }

private:
    std::string& out_;
};

const NesneVerileri& recordOf(const NesneVerileri& record) { return record; }
const NesneVerileri& recordOf(const NesneVerileri* record) { return *record; }

void appendRecord(pugi::xml_node list, const NesneVerileri& record) {
    pugi::xml_node node = list.append_child(kRecord);
    if (record.isim) node.append_attribute(kName).set_value(record.isim->c_str());
    if (record.ebeveyn) {
        pugi::xml_node parent = node.append_child(kParent);
        if (!record.ebeveyn->empty()) parent.text().set(record.ebeveyn->c_str());  // else <Ebeveyn />
    }
    for (const NumberField& number : kNumberFields)
        node.append_child(number.element.data()).text().set(levelFloatText(record.*number.field).c_str());
}

template <typename Record>
std::string xmlTextOf(std::span<const Record> records) {
    pugi::xml_document document;
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("utf-8");

    pugi::xml_node root = document.append_child(kRoot);
    root.append_attribute("xmlns:xsi").set_value("http://www.w3.org/2001/XMLSchema-instance");
    root.append_attribute("xmlns:xsd").set_value("http://www.w3.org/2001/XMLSchema");

    pugi::xml_node list = root.append_child(kList);
    for (const Record& record : records) appendRecord(list, recordOf(record));

    std::string text;
    StringWriter writer(text);
    document.save(writer, "  ", pugi::format_indent, pugi::encoding_utf8);
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string systemMessage(int error) { return std::generic_category().message(error); }

// The text goes to a temporary file beside the target, which then takes the target's name in one
// step: the target is always either the old file or the complete new one.
void replaceFile(const fs::path& path, std::string_view text) {
    fs::path temporary = path;
    temporary += ".tmp";
    const auto fail = [&](std::string_view what, int error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        throw LevelFormatError(fmt::format("{}: {}: {}", path.string(), what, systemMessage(error)));
    };

    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file) fail("cannot create the file", errno);
    if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fflush(file.get()) != 0 || ::fsync(::fileno(file.get())) != 0)
        fail("cannot write the file", errno);
    if (std::fclose(file.release()) != 0) fail("cannot write the file", errno);

    std::error_code renamed;
    fs::rename(temporary, path, renamed);
    if (renamed) fail("cannot replace the file", renamed.value());
}

// ---- reading

// What error messages need to say where a fault is.
struct Origin {
    std::string_view source;
    std::string_view text;

    std::string at(std::ptrdiff_t offset) const {
        if (offset < 0 || static_cast<std::size_t>(offset) > text.size()) return std::string(source);
        const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
        return fmt::format("{}:{}", source, line);
    }
};

// An unprefixed name belongs to the default namespace in scope, if one is declared.
bool inNoNamespace(pugi::xml_node element, bool parentInNoNamespace) {
    if (std::strchr(element.name(), ':') != nullptr) return false;
    const pugi::xml_attribute xmlns = element.attribute("xmlns");
    return xmlns ? *xmlns.value() == '\0' : parentInNoNamespace;
}

bool isElement(pugi::xml_node node) { return node.type() == pugi::node_element; }

// Files list the numbers in writing order, so the search starts after the last field found.
const NumberField* findNumberField(std::string_view name, std::size_t& next) {
    for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
        const std::size_t at = (next + i) % kNumberFields.size();
        if (kNumberFields[at].element == name) {
            next = at + 1;
            return &kNumberFields[at];
        }
    }
    return nullptr;
}

NesneVerileri readRecord(pugi::xml_node node, bool nodeInNoNamespace, std::size_t number,
                         const Origin& origin) {
    NesneVerileri record;
    std::size_t nextField = 0;
    if (const pugi::xml_attribute name = node.attribute(kName)) record.isim = name.value();

    for (pugi::xml_node child : node.children()) {
        if (!isElement(child) || !inNoNamespace(child, nodeInNoNamespace)) continue;
        const std::string_view name = child.name();
        if (name == kParent) {
            record.ebeveyn = child.text().get();
            continue;
        }
        const NumberField* field = findNumberField(name, nextField);
        if (field == nullptr) continue;

        const std::string_view text = child.text().get();
        const std::optional<float> value = parseLevelFloat(text);
        if (!value) {
            const std::string which = record.isim ? fmt::format(" (\"{}\")", *record.isim) : "";
            throw LevelFormatError(fmt::format("{}: {} of {} {}{}: \"{}\" is not a number",
                                               origin.at(child.offset_debug()), field->element,
                                               kRecord, number, which, text));
        }
        record.*field->field = *value;
    }
    return record;
}

}  // namespace

std::string levelXmlText(std::span<const NesneVerileri> records) { return xmlTextOf(records); }

std::string levelXmlText(std::span<const NesneVerileri* const> records) {
    return xmlTextOf(records);
}

void writeLevelFile(const fs::path& path, std::span<const NesneVerileri> records) {
    replaceFile(path, levelXmlText(records));
}

void writeLevelFile(const fs::path& path, std::span<const NesneVerileri* const> records) {
    replaceFile(path, levelXmlText(records));
}

BolumNesnesiKapsul readLevelXml(std::string_view text, std::string_view source) {
    const Origin origin{source, text};
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseOptions);
    if (!parsed)
        throw LevelFormatError(fmt::format("{}: not a level file: {}", origin.at(parsed.offset),
                                           parsed.description()));

    const pugi::xml_node root = document.document_element();
    if (std::string_view(root.name()) != kRoot)
        throw LevelFormatError(fmt::format("{}: not a level file: the root element is \"{}\", not \"{}\"",
                                           source, root.name(), kRoot));
    if (!inNoNamespace(root, true))
        throw LevelFormatError(fmt::format("{}: not a level file: the root \"{}\" is in namespace \"{}\"",
                                           source, kRoot, root.attribute("xmlns").value()));

    BolumNesnesiKapsul kapsul;
    std::size_t number = 0;
    for (pugi::xml_node list : root.children(kList)) {
        const bool listInNoNamespace = inNoNamespace(list, true);
        if (!listInNoNamespace) continue;
        for (pugi::xml_node node : list.children(kRecord)) {
            const bool nodeInNoNamespace = inNoNamespace(node, listInNoNamespace);
            if (!nodeInNoNamespace) continue;
            kapsul.bolumNesneleriListesi.push_back(readRecord(node, nodeInNoNamespace, ++number, origin));
        }
    }
    return kapsul;
}

BolumNesnesiKapsul readLevelFile(const fs::path& path) {
    const std::string source = path.string();
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw LevelFormatError(fmt::format("{}: cannot open the file: {}", source, systemMessage(errno)));

    std::string text;
    std::array<char, 16384> chunk{};
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) text.append(chunk.data(), got);
    if (std::ferror(file.get()))
        throw LevelFormatError(fmt::format("{}: cannot read the file: {}", source, systemMessage(errno)));
    return readLevelXml(text, source);
}

}  // namespace game
