#include "mappack/formats/open_layer.h"
#include "mappack/formats/table_file.h"
#include "tests/mappack/formats/vector_samples.h"

namespace mappack {
namespace {

using testing::ElementsAre;

TEST(Workbook, CellsKeepTheirPlacesAndTexts) {
    const test::TemporaryFolder folder;
    test::python(R"(
import sys, openpyxl, xlwt
cells = {(0, 0): 'Address', (1, 0): 17, (1, 2): '01234', (3, 1): 'Doña', (4, 0): 'beyond'}
new, old = openpyxl.Workbook(), xlwt.Workbook()
sheet = old.add_sheet('first')
for (row, column), value in cells.items():
    new.active.cell(row + 1, column + 1, value)
    sheet.write(row, column, value)
new.create_sheet('second').cell(1, 1, 'other')
new.save(sys.argv[1] + '/list.xlsx')
old.save(sys.argv[1] + '/list.xls')
blank = openpyxl.Workbook()
blank.active.cell(2, 1, 'second row')
blank.save(sys.argv[1] + '/late.xlsx')
)",
                 {folder.path()});
    for (const char* name : {"list.xlsx", "list.xls"}) {
        EXPECT_THAT(readSheet(toText(folder / name), 4),
                    ElementsAre(ElementsAre("Address", "", ""), ElementsAre("17", "", "01234"), ElementsAre("", "", ""),
                                ElementsAre("", "Doña", "")))
            << name;
    }
    EXPECT_THAT(readSheet(toText(folder / "late.xlsx"), 9), ElementsAre(ElementsAre(""), ElementsAre("second row")));
    os::writeFile(folder / "text.xls", "a,b");
    EXPECT_THAT([&] { readSheet(toText(folder / "text.xls"), 1); }, FailsWith("text.xls"));
}

TEST(OtherFormats, OpenUnderTheirClassNames) {
    const test::TemporaryFolder folder;
    for (const auto& [file, className] :
         {std::pair{"a.mif", "TGIS_LayerMIF"}, {"a.dxf", "TGIS_LayerDXF"}, {"a.dgn", "TGIS_LayerDGN"}}) {
        test::run({"ogr2ogr", folder / file, test::sample("capitals.shp")});
        const auto layer = std::dynamic_pointer_cast<TGIS_LayerVector>(openLayer(toText(folder / file)));
        EXPECT_EQ(layer->className(), className);
        EXPECT_EQ(layer->shapeCount(), 50u) << file;
    }
}

TEST(OtherFormats, WhatIsNoLayerIsRefusedByName) {
    const test::TemporaryFolder folder;
    test::copySample("capitals", folder.path());
    os::writeFile(folder / "cut.geojson", R"({"type": "FeatureCollection", "features": [{"type": "Feat)");
    os::writeFile(folder / "empty.ttkls", "");
    for (const char* name : {"capitals.prj", "cut.geojson", "empty.ttkls", "missing.gml"})
        EXPECT_THAT([&] { openLayer(toText(folder / name)); }, FailsWith(name));
}

}  // namespace
}  // namespace mappack
