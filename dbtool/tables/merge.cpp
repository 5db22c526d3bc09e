#include "dbtool/tables/merge.h"

#include <set>

#include "dbengine/base/files.h"
#include "dbengine/base/paths.h"
#include "dbengine/base/strings.h"
#include "dbengine/table/create.h"
#include "dbtool/tables/engine_calls.h"

namespace dbtool {

using namespace dbengine;

struct TableMerge::OutputField {
    TDbfFieldDesc definition;
    TVkDbf* source;
    int sourceField;
};

namespace {

constexpr std::size_t sourceMarkLength = 3;

void openExclusively(TVkDbf& table, const char* name, const std::string& fileName) {
    table.Name = name;
    table.CreateIfNotFound = false;
    table.SetExclusive(true);
    table.SetDbfFileName(fileName);
    checked([&] { table.Open(); });
}

std::string withoutBlanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

void checkKey(TVkDbf& table, const std::string& key, const char* complaint) {
    try {
        checked([&] { table.Evaluate(key); });
    } catch (const EVarkelError&) {
        throw MergeRefusal(ansiToUtf8(key) + complaint);
    }
}

/// Key 1 of the active record.
class KeyText {
public:
    KeyText(const TVkDbf& table, std::string_view key, bool padTractCodes) {
        for (std::size_t start = 0, end = 0; start <= key.size(); start = end + 1) {
            end = std::min(key.find('+', start), key.size());
            fields_.push_back(&table.FieldByName(key.substr(start, end - start)));
        }
        if (padTractCodes && fields_.size() > 1) tract_ = table.FindField("TRACT");
    }

    const std::string& current() {
        text_.clear();
        for (const dataset::TField* field : fields_) {
            const std::string value = field->AsString();
            text_ += value;
            if (field == tract_ && value.size() == 4) text_ += "00";
        }
        return text_;
    }

private:
    std::vector<const dataset::TField*> fields_;
    const dataset::TField* tract_ = nullptr;
    std::string text_;
};

}  // namespace

TableMerge::TableMerge(const std::string& source1, const std::string& source2, const std::string& filter2) {
    openExclusively(dbfm1, "dbfm1", source1);
    // A unique or conditional tag would hide records.
    dbfm1.CloseIndexes();
    openExclusively(dbfm2, "dbfm2", source2);
    if (!filter2.empty()) checked([&] { dbfm2.SetFilterTo(filter2); });
}

std::vector<std::string> TableMerge::fieldLines(int source) {
    std::vector<std::string> lines;
    for (const TDbfFieldDesc& field : (source == 1 ? dbfm1 : dbfm2).CheckArea("fieldLines").Fields) {
        lines.push_back(field.name + ',' + field.type + ',' + std::to_string(field.length) + ',' +
                        std::to_string(field.decimals));
    }
    return lines;
}

std::vector<TableMerge::OutputField> TableMerge::outputFields(const std::vector<std::string>& lines) {
    if (lines.empty()) throw MergeRefusal("DBF3: No merge fields specified.");
    std::vector<OutputField> fields;
    std::set<std::string> names;
    for (const std::string& line : lines) {
        TVkDbf& source = line.starts_with('1') ? dbfm1 : dbfm2;
        const std::string name = line.substr(sourceMarkLength, line.find(',') - sourceMarkLength);
        if (!names.insert(name).second) throw MergeRefusal("Error creating new structure: duplicate field name.");
        const int number = source.FieldByName(name).FieldNo();
        fields.push_back({source.CheckArea("outputFields").UserRec.field(number), &source, number});
    }
    return fields;
}

void TableMerge::indexSource2(const std::string& key) {
    try {
        checked([&] { dbfm2.IndexOnOne(key, (indexFolder_ / "merge.mdx").native()); });
    } catch (const EVarkelError&) {
        throw MergeRefusal("File 2 merge fields invalid");
    }
}

void TableMerge::run(const MergeRequest& request, const RecordProgress& progress) {
    const std::vector<OutputField> fields = outputFields(request.fields);
    for (const TVkDbf* source : {&dbfm1, &dbfm2}) refuseOutputOver(source->DbfFileName(), request.output);
    checked([&] { dbfm1.GoTop(); });
    checkKey(dbfm1, withoutBlanks(request.key1), " is not a valid expression (File 1).");
    checkKey(dbfm2, withoutBlanks(request.key2), " is not a valid expression (File 2).");
    indexSource2(withoutBlanks(request.key2));

    const os::File claim = claimIfPresent(fullPath(request.output, "DBF"));
    StagedTable staged(request.output);
    // The records follow those of source 1, whose text they take.
    staged.encodingLike(dbfm1.DbfFileName());
    FieldList definitions;
    for (const OutputField& field : fields) definitions.push_back(field.definition);
    checked([&] { CreateDBF(staged.path(), definitions); });
    TVkDbf output;
    openExclusively(output, "output", staged.path());
    checked([&] { appendRecords(output, fields, request, progress); });
    checked([&] { output.Close(); });
    staged.commit();
}

void TableMerge::appendRecords(TVkDbf& output, const std::vector<OutputField>& fields, const MergeRequest& request,
                               const RecordProgress& progress) {
    KeyText key(dbfm1, withoutBlanks(request.key1), request.padTractCodes);
    PacedProgress pace(progress, dbfm1.RecCount());
    AppendBatch batch = output.BatchAppends();
    for (; !dbfm1.dEOF(); dbfm1.Skip(1)) {
        const bool matched = dbfm2.FindExact(key.current());
        if (failed()) return;
        output.ClearRecord();
        for (int n = 1; const OutputField& field : fields) {
            if (matched || field.source == &dbfm1) output.CopyField(n, *field.source, field.sourceField);
            ++n;
        }
        output.AppendRec();
        if (failed()) return;
        pace.step();
    }
    batch.finish();
}

void refuseOutputOver(const std::string& source, const std::string& output) {
    // Tables that differ only in their extension would share the memo file and the index.
    const std::string table = fullPath(source, "DBF");
    if (sameFile(table, fullPath(output, "DBF")) ||
        os::equalsIgnoringCase(StripExt(table), StripExt(FExpand(output)))) {
        throw MergeRefusal("The output file cannot be one of the source files.");
    }
}

TagNames overwriteTable(const std::string& table, const std::string& replacement) {
    const os::File claim = claimIfPresent(table);
    StagedTable staged(table);
    staged.copyFrom(replacement);
    const TagNames lost = staged.indexLike(table);
    staged.commit();
    return lost;
}

}  // namespace dbtool
