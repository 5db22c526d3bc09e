#include "qrngis/geocoding/address_list.h"

#include "platform/ui/text.h"
#include "tests/qrngis/geocoding/geocoding_test.h"
#include "tests/support/faults.h"
#include "tests/support/processes.h"

namespace test {
namespace {

using namespace testing;
using namespace std::string_literals;
using qrngis::ListColumns;

QStringList listed(const os::Path& file, ListColumns columns) {
    QStringList rows;
    for (const auto& row : qrngis::readAddressList(file, columns)) rows << row.identifier + "|" + row.address;
    return rows;
}

/// Writes the rows, a Python list of lists, to list.xlsx and list.xls in `folder`, then runs `more` there.
void writeWorkbooks(const os::Path& folder, const std::string& rows, const std::string& more = "") {
    python(R"(
import openpyxl, os, sys, xlwt
os.chdir(sys.argv[1])
rows = )" + rows +
               R"(
new, old = openpyxl.Workbook(), xlwt.Workbook()
sheet = old.add_sheet('list')
for r, row in enumerate(rows):
    new.active.append(row)
    for c, cell in enumerate(row): sheet.write(r, c, cell)
new.save('list.xlsx')
old.save('list.xls')
)" + more,
           {folder.native()});
}

TEST(AddressListFile, TextIsReadInAnyEncodingUpToTheFirstGap) {
    const TemporaryFolder folder;
    const os::Path file = folder / "list.TXT";
    for (const std::string& bytes :
         {"\xF1,b\r\n\r\nc"s, "ñ,b\n\nc"s, "\xEF\xBB\xBFñ,b\r\rc"s, "\xFE\xFF\0\xF1\0,\0b"s}) {
        os::writeFile(file, bytes);
        EXPECT_THAT(listed(file, ListColumns::One), ElementsAre("|ñ,b"));
    }
    os::writeFile(file, "1,a,b,c,d,e\n2,a\n,a,b,c,d\n4,a");
    EXPECT_THAT(listed(file, ListColumns::Five), ElementsAre("1|a,b,c,d", "2|a,,,"));
}

TEST(AddressListFile, AWorkbookGivesAtMost10001Rows) {
    const TemporaryFolder folder;
    python(R"(
import openpyxl, sys
book = openpyxl.Workbook()
for row in range(1, 10004): book.active.append([f'street {row}', 'ignored'])
book.save(sys.argv[1]))",
           {folder / "long.xlsx"});
    const QStringList rows = listed(folder / "long.xlsx", ListColumns::One);
    ASSERT_EQ(rows.size(), 10001);
    EXPECT_EQ(rows.back(), "|street 10001");
}

TEST(AddressListFile, AWorkbookHasNoHeadingAndItsCellsReadAsShown) {
    const TemporaryFolder folder;
    // A first row of texts over rows with numbers is what a reader takes for a heading.
    writeWorkbooks(folder.path(), R"([['A-19', '1 Main St', 'Springfield', 'IL', '02134'],
        [17, '200 E Colfax', 'Denver', 'CO', 80203], [2.5, 'x']])");
    for (const char* book : {"list.xls", "list.xlsx"})
        EXPECT_THAT(listed(folder / book, ListColumns::Five),
                    ElementsAre("A-19|1 Main St,Springfield,IL,02134", "17|200 E Colfax,Denver,CO,80203", "2.5|x,,,"))
            << book;
}

class AddressListWindow : public GeocodingTest {
protected:
    AddressListWindow() {
        choose("menuItemGeocoder");
        os::createFolders(output);
        dialogs.choices = {{output}};
        click(geocoder(), "bbtnSelectShape");
    }

    QWidget& geocoder() { return form("TfrmCreateGeoPoint"); }
    /// Returns the messages.
    std::vector<QString> convert(const std::string& listName) {
        dialogs.choices = {{folder / listName}};
        click(geocoder(), "bbtnSelectIndir");
        click(geocoder(), "bbtnStart");
        return dialogs.takeMessages();
    }
    std::vector<QString> convertText(const std::string& lines) {
        os::writeFile(folder / "list.csv", lines);
        return convert("list.csv");
    }

    const os::Path output = folder / "out";
};

TEST_F(AddressListWindow, FiveColumnsOfEveryKindOfFileBecomeAShapefile) {
    writeWorkbooks(
        folder.path(),
        R"([[17, '1 Peña Blvd', 'Denver', 'CO', 2134], [18, 'nowhere'],
        ['A-19', '', 'Springfield', '', '02134'], ['', 'after the end', 'Denver']])",
        R"(open('list.txt', 'w', encoding='utf-16').write('\r\n'.join(','.join(map(str, row)) for row in rows)))");
    click(geocoder(), "radiobtn5clm");
    enter(geocoder(), "editEPSG", "no number");
    for (const char* list : {"list.xls", "list.xlsx", "list.txt"}) {
        SCOPED_TRACE(list);
        os::writeFile(output / "Locations.~dbf", "a backup");
        EXPECT_THAT(convert(list), ElementsAre("failed", "Done."));
        EXPECT_THAT(outputOf({"ogrinfo", "-ro", "-al", output / "Locations.shp"}),
                    AllOf(HasSubstr("Feature Count: 3"), HasSubstr("ID[\"EPSG\",4269]"), HasSubstr(R"(
  lat (Real) = 39.73920
  lon (Real) = -104.99030
  loc_type (String) = ROOFTOP
  set_addr (String) = 1 Peña Blvd,Denver,CO,2134
  fmt_addr (String) = Denver, CO, USA
  geocode (Real) = 17.00000
  POINT (-104.990)"),
                          HasSubstr(R"(
  loc_type (String) = GEOMETRIC_CENTER
  set_addr (String) = ,Springfield,,02134
  fmt_addr (String) = Springfield, MA, USA
  geocode (Real) = (null)
)")));
        EXPECT_FALSE(exists(output / "Locations.~dbf"));
        EXPECT_TRUE(map().remove("Locations.shp"));
    }
    std::vector<std::string> sent;
    for (const HttpRequest& request : server.requests()) sent.push_back(request.method + " " + request.target);
    EXPECT_THAT(sent, Each(StartsWith("POST /maps/api/geocode/json?address=")));
    ASSERT_EQ(sent.size(), 9u);
    EXPECT_THAT(std::vector(sent.begin(), sent.begin() + 3),
                ElementsAre(EndsWith("=1%20Pe%C3%B1a%20Blvd%2CDenver%2CCO%2C2134&key=SECRET-default"),
                            EndsWith("=nowhere%2C%2C%2C&key=SECRET-default"),
                            EndsWith("=%2CSpringfield%2C%2C02134&key=SECRET-default")));
}

TEST_F(AddressListWindow, PointsAreInTheChosenSystemAndFolderHoweverLongTheAddress) {
    enter(geocoder(), "editEPSG", "26913");
    enter(geocoder(), "editLayerName", "../up");
    const QString address = "Denver " + QString(200, u'ñ');
    ASSERT_THAT(convertText(address.toStdString()), ElementsAre("Done."));
    const auto& layer = *map().vectorLayers().back();
    EXPECT_EQ(ui::toPath(layer.path()).parent_path(), output);
    EXPECT_NEAR(layer.extent().xmin, 500831, 10);
    expectAt(layer, 1, denver);
    EXPECT_EQ(layer.value(1, "set_addr").toText(), address.left(130));
}

TEST_F(AddressListWindow, AnAnswerOffTheGlobeIsNoMatch) {
    ASSERT_THAT(convertText("Denver\noffworld"), ElementsAre("failed", "Done."));
    const std::string written = outputOf({"ogrinfo", "-ro", "-al", output / "Locations.shp"});
    EXPECT_THAT(written,
                AllOf(HasSubstr("Feature Count: 1"), HasSubstr("set_addr (String) = Denver"), Not(HasSubstr("999"))));
}

TEST_F(AddressListWindow, RefusesBadInputBeforeAnyRequest) {
    const char* selectList = "please select Excel file(*.xls) correctly.";
    os::writeFile(folder / "list.doc", "Denver");
    EXPECT_THAT(convert("list.doc"), ElementsAre(selectList));
    EXPECT_THAT(convert("missing.xls"), ElementsAre(selectList));
    enter(geocoder(), "editEPSG", "999999");
    EXPECT_THAT(convertText("Denver"), ElementsAre(Property(&QString::toStdString, HasSubstr("999999"))));
    enter(geocoder(), "editOutputFolder", "");
    EXPECT_THAT(convertText("Denver"), ElementsAre("please select output folder correctly."));
    enter(geocoder(), "editOutputFolder", ui::toText(output));
    enter(geocoder(), "editEPSG", "4269");
    for (const char* name : {"", " "}) {
        enter(geocoder(), "editLayerName", name);
        EXPECT_THAT(convertText("Denver"), ElementsAre("please enter a layer name."));
    }
    enter(geocoder(), "editLayerName", "COUNTIES");
    EXPECT_THAT(convertText("Denver"), ElementsAre("COUNTIES is already exist"));
    EXPECT_THAT(server.requests(), IsEmpty());
    EXPECT_THAT(snapshot(output), IsEmpty());
}

TEST_F(AddressListWindow, NeverWritesOverTheFilesOfAnOpenLayer) {
    enter(geocoder(), "editLayerName", "One");
    ASSERT_THAT(convertText("Springfield"), ElementsAre("Done."));
    const auto files = snapshot(output);
    const QStringList layers = layerNames();
    ASSERT_TRUE(layers.contains("One.shp"));

    for (const char* name : {"One", "one", "One.shp"}) {
        enter(geocoder(), "editLayerName", name);
        EXPECT_THAT(convertText("Denver"), ElementsAre(QString(name) + " is already exist"));
    }
    // Under a name of its own the layer still shows those files.
    map().findVector("One.shp")->setName("Springfields");
    enter(geocoder(), "editLayerName", "One");
    EXPECT_THAT(convertText("Denver"), ElementsAre("One is already exist"));
    EXPECT_EQ(snapshot(output), files);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AddressListWindow, ARunThatFailsKeepsTheOldOutput) {
    ASSERT_THAT(convertText("Springfield"), ElementsAre("Done."));
    const auto files = snapshot(output);
    const QStringList layers = layerNames();
    const auto oneError = ElementsAre(Ne("Done."));

    EXPECT_THAT(convertText("Denver\nbroken\nDenver"), oneError);
    os::writeFile(folder / "damaged.xls", "Denver");
    EXPECT_THAT(convert("damaged.xls"), oneError);
    os::writeFile(folder / "good.csv", "Denver");
    const FileFault fullDisk(2, FileFault::Once, FileFault::writes);
    EXPECT_THAT(convert("good.csv"), oneError);

    EXPECT_EQ(snapshot(output), files);
    EXPECT_EQ(layerNames(), layers);
}

}  // namespace
}  // namespace test
