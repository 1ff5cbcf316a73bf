/*
 * Turns level records into XML text and back, and moves that text to and from disk. On the way out
 * the complete text is built and its names checked in memory before replaceFile touches the disk,
 * so a record that cannot be written leaves the old file alone. On the way in, readLevelFile loads
 * the bytes, and readLevelXml parses them and calls readRecord for each record element. Unknown
 * content is skipped with a note, while a malformed value refuses the whole file.
 */
#include "game/levels/level_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>
#include <pugixml.hpp>

#include "game/levels/level_float_text.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// These names are the file format and are matched exactly, so changing one makes existing files
// unreadable. The opening root tag in xmlTextOf is spelled out by hand while the closing one uses
// kRoot; they must stay equal.
constexpr const char* kRoot = "BolumXML";
constexpr const char* kList = "BolumNesneleri";
constexpr const char* kRecord = "BolumNesnesi";
constexpr const char* kName = "Isim";
constexpr const char* kParent = "Ebeveyn";

// Ties an element name to the record member it fills. The writer, the lookup and the report of
// missing elements all run over the one table of these, so a new number needs just a row there and
// its size raised.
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

// A lone white-space text is a name like any other, so it is kept. Comments and processing
// instructions are read so that one inside a value is seen instead of splitting it silently.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_comments | pugi::parse_pi;

// ---- writing

// XML 1.0 cannot hold these at all, not even as character references.
std::optional<unsigned char> forbiddenCharacter(std::string_view text) {
  for (const char c : text) {
    // Plain char may be signed, and then the bytes of a non-ASCII UTF-8 letter would be negative
    // and count as below 0x20.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return u;
  }
  return std::nullopt;
}

// An absent text passes, since nothing is written for it. The record's place in the list, counted
// from 1, and its name go into the message so that the object can be found.
void checkWritable(const std::optional<std::string>& text, std::string_view what, std::size_t number,
                   const NesneVerileri& record) {
  if (!text) return;
  if (const auto c = forbiddenCharacter(*text)) {
    const std::string which = record.isim ? fmt::format(" (\"{}\")", *record.isim) : "";
    throw LevelFormatError(fmt::format("{} {}{}: the {} holds control character U+{:04X}, which XML 1.0 cannot hold",
                                       kRecord, number, which, what, *c));
  }
}

// Attribute values keep white space only as references: a reader turns raw tabs and line ends
// into spaces.
void appendAttributeText(std::string& out, std::string_view text) {
  // Double quotes are escaped because appendRecord puts the value between them. An apostrophe or a
  // greater-than sign may stand as it is in an attribute.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#09;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
}

// A raw carriage return in text reads back as a line feed, so it is written as a reference.
void appendElementText(std::string& out, std::string_view text) {
  // The greater-than sign is escaped so that the sequence that ends a CDATA section, which plain
  // text must not contain, cannot appear. Tabs and line feeds survive in element text and stay
  // raw.
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
}

// The two overloads let xmlTextOf serve both a span of records and a span of pointers. A pointer
// must not be null.
const NesneVerileri& recordOf(const NesneVerileri& record) { return record; }
const NesneVerileri& recordOf(const NesneVerileri* record) { return *record; }

// Absent and empty stay distinct in the file. A missing name writes no attribute and an empty one
// writes an empty attribute; a missing parent writes no element and an empty one a self-closed
// element, which readRecord turns back into an empty string.
void appendRecord(std::string& out, const NesneVerileri& record, std::size_t number) {
  checkWritable(record.isim, "name", number, record);
  checkWritable(record.ebeveyn, "parent name", number, record);
  out += "    <";
  out += kRecord;
  if (record.isim) {
    out += ' ';
    out += kName;
    out += "=\"";
    appendAttributeText(out, *record.isim);
    out += '"';
  }
  out += ">\n";
  if (record.ebeveyn) {
    if (record.ebeveyn->empty()) {
      fmt::format_to(std::back_inserter(out), "      <{} />\n", kParent);
    } else {
      fmt::format_to(std::back_inserter(out), "      <{}>", kParent);
      appendElementText(out, *record.ebeveyn);
      fmt::format_to(std::back_inserter(out), "</{}>\n", kParent);
    }
  }
  // All nine numbers are written, zeros included, so a file from here causes no missing-element
  // note when read.
  for (const NumberField& number : kNumberFields)
    fmt::format_to(std::back_inserter(out), "      <{0}>{1}</{0}>\n", number.element,
                   levelFloatText(record.*number.field));
  fmt::format_to(std::back_inserter(out), "    </{}>\n", kRecord);
}

template <typename Record>
std::string xmlTextOf(std::span<const Record> records) {
  std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
      "<BolumXML xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
      "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";
  // A level without objects still gets its list element and reads back as an empty list.
  if (records.empty()) {
    fmt::format_to(std::back_inserter(text), "  <{} />\n", kList);
  } else {
    fmt::format_to(std::back_inserter(text), "  <{}>\n", kList);
    std::size_t number = 0;
    // The number is raised before use, so messages count records from 1, as they do on reading.
    for (const Record& record : records) appendRecord(text, recordOf(record), ++number);
    fmt::format_to(std::back_inserter(text), "  </{}>\n", kList);
  }
  fmt::format_to(std::back_inserter(text), "</{}>\n", kRoot);
  return text;
}

// Closes the file on every way out, exceptions included. unique_ptr does not call it for a null
// pointer, so a failed open needs no special case.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

std::string systemMessage(int error) { return std::generic_category().message(error); }

// The text goes to a temporary file beside the target, which then takes the target's name in one
// step: the target is always either the old file or the complete new one. The temporary file has a
// fresh name and is created exclusively, so nothing planted in its place (a link, say) is written
// through.
void replaceFile(const fs::path& path, std::string_view text) {
  const auto fail = [&](std::string_view what, int error) {
    throw LevelFormatError(fmt::format("{}: {}: {}", path.string(), what, systemMessage(error)));
  };

  std::random_device entropy;
  fs::path temporary;
  int descriptor = -1;
  // Another try is made only when the random name is already taken; any other error ends at once,
  // because `fail` throws.
  for (int attempt = 0; attempt < 16 && descriptor < 0; ++attempt) {
    // The suffix is added to the full path, which keeps the temporary file in the target's folder:
    // a rename works only within one file system.
    temporary = path;
    temporary += fmt::format(".{:08x}{:08x}.tmp", entropy(), entropy());
    descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) fail("cannot create the file", errno);
  }
  // Reached without a descriptor only after sixteen taken names, hence the fixed error code.
  if (descriptor < 0) fail("cannot create the file", EEXIST);

  // The result of the removal is ignored so that the message tells of the original failure.
  // Callers save errno before closing the descriptor, since close may overwrite it.
  const auto failAndRemove = [&](std::string_view what, int error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    fail(what, error);
  };
  // One write may take just part of the text. If 4096 of 10000 bytes go out, the next turn sends
  // the other 5904 starting at offset 4096. A call interrupted by a signal is repeated.
  for (std::size_t written = 0; written < text.size();) {
    const ::ssize_t n = ::write(descriptor, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 is treated as an I/O error, because repeating it could loop without progress.
    if (n <= 0) {
      const int error = n < 0 ? errno : EIO;
      ::close(descriptor);
      failAndRemove("cannot write the file", error);
    }
    written += static_cast<std::size_t>(n);
  }
  // The data is forced to disk before the rename; otherwise a power cut could leave the target's
  // name on a file whose contents never arrived.
  if (::fsync(descriptor) != 0) {
    const int error = errno;
    ::close(descriptor);
    failAndRemove("cannot write the file", error);
  }
  // Some file systems report a failed write only on close, so this result counts as well.
  if (::close(descriptor) != 0) failAndRemove("cannot write the file", errno);

  std::error_code renamed;
  // On POSIX the rename replaces an existing target. The error_code form does not throw, which
  // leaves room to remove the temporary file first.
  fs::rename(temporary, path, renamed);
  if (renamed) failAndRemove("cannot replace the file", renamed.value());
}

// ---- reading

// What error messages and notes need to say where something is.
struct Origin {
  std::string_view source;
  std::string_view text;
  LevelReadNotes* notes;

  std::string at(std::ptrdiff_t offset) const {
    // An offset that is unknown (negative) or beyond the text gives the source name alone.
    if (offset < 0 || static_cast<std::size_t>(offset) > text.size()) return std::string(source);
    const auto line = 1 + std::count(text.begin(), text.begin() + offset, '\n');
    return fmt::format("{}:{}", source, line);
  }
  void note(pugi::xml_node where, std::string_view what) const {
    // Notes are optional: with a null list the message is dropped and reading goes on just the
    // same.
    if (notes) notes->push_back(fmt::format("{}: {}", at(where.offset_debug()), what));
  }
};

// An unprefixed name belongs to the default namespace in scope, if one is declared.
bool inNoNamespace(pugi::xml_node element, bool parentInNoNamespace) {
  if (std::strchr(element.name(), ':') != nullptr) return false;
  const pugi::xml_attribute xmlns = element.attribute("xmlns");
  // An empty xmlns takes an element back out of its parent's namespace, a non-empty one puts it
  // into one, and without the attribute the parent's state carries on.
  return xmlns ? *xmlns.value() == '\0' : parentInNoNamespace;
}

bool isElement(pugi::xml_node node) { return node.type() == pugi::node_element; }

// Namespace declarations and the schema-instance attributes belong to XML, not to the layout.
bool isXmlAttribute(std::string_view name) {
  return name == "xmlns" || name.starts_with("xmlns:") || name.starts_with("xsi:");
}

const char* nodeKind(pugi::xml_node node) {
  switch (node.type()) {
    case pugi::node_element: return "an element";
    case pugi::node_comment: return "a comment";
    case pugi::node_pi: return "a processing instruction";
    default: return "markup";
  }
}

// Names a record in messages: `BolumNesnesi 2 ("Kutu")`.
std::string recordName(std::size_t number, const NesneVerileri& record) {
  const std::string which = record.isim ? fmt::format(" (\"{}\")", *record.isim) : "";
  return fmt::format("{} {}{}", kRecord, number, which);
}

std::string elementOf(std::string_view element, std::size_t number, const NesneVerileri& record) {
  return fmt::format("{} of {}", element, recordName(number, record));
}

// The text of an element that holds text only (pieces of text and CDATA, joined). Anything else
// inside it is not a value, so the file is refused rather than read as its first piece. `what`
// names the element, and is asked only for a message.
template <typename Describe>
std::string_view textOnly(pugi::xml_node element, std::string& joined, const Origin& origin, const Describe& what) {
  const auto isText = [](pugi::xml_node part) {
    return part.type() == pugi::node_pcdata || part.type() == pugi::node_cdata;
  };
  const pugi::xml_node first = element.first_child();
  // An element without content is an empty text, which is a valid parent name; for a number,
  // parseLevelFloat decides.
  if (!first) return {};
  // The usual case of a single piece is returned without copying.
  if (isText(first) && !first.next_sibling()) return first.value();
  joined.clear();
  // Text 1 followed by a CDATA section holding 2 gives 12. With a comment between two digits the
  // file is refused, which works because kParseOptions keeps comments in the tree.
  for (pugi::xml_node part : element.children()) {
    if (!isText(part))
      throw LevelFormatError(
          fmt::format("{}: {} holds {} inside its value", origin.at(part.offset_debug()), what(), nodeKind(part)));
    joined += part.value();
  }
  return joined;
}

// The same test as on writing, so a name that was read can also be written back.
template <typename Describe>
std::string checkedName(std::string_view text, pugi::xml_node where, const Origin& origin, const Describe& what) {
  if (const auto c = forbiddenCharacter(text))
    throw LevelFormatError(fmt::format("{}: {} holds control character U+{:04X}, which XML 1.0 does not allow",
                                       origin.at(where.offset_debug()), what(), *c));
  return std::string(text);
}

// The pointer leads into kNumberFields itself, since readRecord subtracts the table's start from
// it to get a row number. Null means the name is no number element.
const NumberField* findNumberField(std::string_view name) {
  for (const NumberField& field : kNumberFields)
    if (field.element == name) return &field;
  return nullptr;
}

NesneVerileri readRecord(pugi::xml_node node, bool nodeInNoNamespace, std::size_t number, const Origin& origin) {
  NesneVerileri record;
  // The name is read before everything else, so that the notes and errors that follow can quote
  // it.
  if (const pugi::xml_attribute name = node.attribute(kName)) {
    record.isim =
        checkedName(name.value(), node, origin, [&] { return fmt::format("the name of {} {}", kRecord, number); });
  }
  for (pugi::xml_attribute attribute : node.attributes()) {
    const std::string_view name = attribute.name();
    if (name != kName && !isXmlAttribute(name))
      origin.note(node, fmt::format("{}: attribute \"{}\" skipped", recordName(number, record), name));
  }

  // As the serializer the format comes from does: the first copy of an element counts, later
  // ones are skipped.
  std::array<bool, kNumberFields.size()> seen{};
  bool parentSeen = false;
  std::string joined;
  for (pugi::xml_node child : node.children()) {
    if (!isElement(child)) continue;
    const std::string_view name = child.name();
    const NumberField* field = inNoNamespace(child, nodeInNoNamespace) ? findNumberField(name) : nullptr;
    const bool isParent = name == kParent && inNoNamespace(child, nodeInNoNamespace);
    if (!field && !isParent) {
      origin.note(child, fmt::format("{}: element <{}> skipped", recordName(number, record), name));
      continue;
    }
    const auto what = [&] { return elementOf(name, number, record); };
    // isParent has to be tested first, because `field` is null for the parent element. For a
    // number the distance from the table's start is its row: PozZ is row 2 and uses seen[2].
    bool& once = isParent ? parentSeen : seen[static_cast<std::size_t>(field - kNumberFields.data())];
    if (once) {
      origin.note(child, fmt::format("{}: a second <{}> skipped", what(), name));
      continue;
    }
    // Set before the value is parsed. A bad first copy therefore refuses the file; a later copy is
    // not tried in its place.
    once = true;
    const std::string_view text = textOnly(child, joined, origin, what);
    if (isParent) {
      record.ebeveyn = checkedName(text, child, origin, what);
      continue;
    }
    const std::optional<float> value = parseLevelFloat(text);
    if (!value)
      throw LevelFormatError(
          fmt::format("{}: {}: \"{}\" is not a number", origin.at(child.offset_debug()), what(), text));
    // The arrow binds tighter than the member-pointer operator, so this assigns to the record's
    // member that the table row names.
    record.*field->field = *value;
  }
  // Collects the absent numbers into one note per record instead of up to nine. A missing parent
  // is not reported, since it is optional.
  std::string missing;
  for (std::size_t i = 0; i < kNumberFields.size(); ++i) {
    if (!seen[i]) missing += fmt::format("{}<{}>", missing.empty() ? "" : ", ", kNumberFields[i].element);
  }
  if (!missing.empty()) origin.note(node, fmt::format("{}: no {}, read as 0", recordName(number, record), missing));
  return record;
}

}  // namespace

std::string levelXmlText(std::span<const NesneVerileri> records) { return xmlTextOf(records); }

std::string levelXmlText(std::span<const NesneVerileri* const> records) { return xmlTextOf(records); }

void writeLevelFile(const fs::path& path, std::span<const NesneVerileri> records) {
  replaceFile(path, levelXmlText(records));
}

void writeLevelFile(const fs::path& path, std::span<const NesneVerileri* const> records) {
  replaceFile(path, levelXmlText(records));
}

BolumNesnesiKapsul readLevelXml(std::string_view text, std::string_view source, LevelReadNotes* notes) {
  const Origin origin{source, text, notes};
  pugi::xml_document document;
  // load_buffer parses a copy of its own, so `text` stays unchanged and offsets can still be
  // turned into line numbers. The records take copies of their names and do not depend on the
  // document's lifetime.
  const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size(), kParseOptions);
  if (!parsed)
    throw LevelFormatError(fmt::format("{}: not a level file: {}", origin.at(parsed.offset), parsed.description()));

  const pugi::xml_node root = document.document_element();
  if (std::string_view(root.name()) != kRoot)
    throw LevelFormatError(
        fmt::format("{}: not a level file: the root element is \"{}\", not \"{}\"", source, root.name(), kRoot));
  // Nothing encloses the root, so it starts out in no namespace unless it declares one itself.
  // Having passed this check, it hands `true` on to its children below.
  if (!inNoNamespace(root, true))
    throw LevelFormatError(fmt::format("{}: not a level file: the root \"{}\" is in namespace \"{}\"", source, kRoot,
                                       root.attribute("xmlns").value()));

  BolumNesnesiKapsul kapsul;
  std::size_t number = 0;
  // More than one list element is accepted: their records are appended in file order and the
  // numbering runs on across them.
  for (pugi::xml_node list : root.children()) {
    if (!isElement(list)) continue;
    const bool listInNoNamespace = inNoNamespace(list, true);
    if (list.name() != std::string_view(kList) || !listInNoNamespace) {
      origin.note(list, fmt::format("element <{}> skipped", list.name()));
      continue;
    }
    for (pugi::xml_node node : list.children()) {
      if (!isElement(node)) continue;
      const bool nodeInNoNamespace = inNoNamespace(node, listInNoNamespace);
      if (node.name() != std::string_view(kRecord) || !nodeInNoNamespace) {
        origin.note(node, fmt::format("element <{}> skipped", node.name()));
        continue;
      }
      // Only accepted records raise the number, so skipped elements do not shift the numbers used
      // in messages.
      kapsul.bolumNesneleriListesi.push_back(readRecord(node, nodeInNoNamespace, ++number, origin));
    }
  }
  return kapsul;
}

BolumNesnesiKapsul readLevelFile(const fs::path& path, LevelReadNotes* notes) {
  const std::string source = path.string();
  // Binary mode keeps the bytes as they are on disk; decoding is left to the XML parser.
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) throw LevelFormatError(fmt::format("{}: cannot open the file: {}", source, systemMessage(errno)));

  std::string text;
  std::array<char, 16384> chunk{};
  std::size_t got = 0;
  while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) text.append(chunk.data(), got);
  // fread returns 0 at the end of the file and on an error alike. Without this check a half-read
  // file would go to the parser as if it were whole.
  if (std::ferror(file.get()))
    throw LevelFormatError(fmt::format("{}: cannot read the file: {}", source, systemMessage(errno)));
  return readLevelXml(text, source, notes);
}

}  // namespace game
