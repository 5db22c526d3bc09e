#include "tests/qrngis/geocoding/geocoding_test.h"

namespace test {
namespace {

using namespace testing;

class AddressSearch : public GeocodingTest {
protected:
    void search(const QString& address) {
        enter(*window, "AdvEditAddress", address);
        QTest::keyClick(&find(*window, "AdvEditAddress"), Qt::Key_Return);
    }
    mappack::TGIS_LayerVector& found() { return *map().findVector("_FindAddress"); }
    QStringList record(mappack::Uid uid) {
        QStringList cells;
        for (const auto& field : found().fields()) cells << field.name + "=" + found().value(uid, field.name).toText();
        return cells;
    }
};

TEST_F(AddressSearch, PostsTheEncodedAddressWithTheTypedKeyOrElseTheInstallations) {
    search("Doña Ana #5, A&B+C/~_-. 100% Denver");
    workspace().settings().options.googleApiKey = "typed";
    search("Denver");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[0].target,
              "/maps/api/geocode/json?address=Do%C3%B1a%20Ana%20%235%2C%20A%26B%2BC%2F~_-.%20100%25%20Denver"
              "&key=SECRET-default");
    EXPECT_THAT(requests[1].target, EndsWith("=Denver&key=typed"));
}

TEST_F(AddressSearch, MarksAndCentresTheFirstMatchWithTheGeoidUnderIt) {
    clickLayer("counties");
    search("Denver");
    search("Springfield");
    ASSERT_THAT(dialogs.messages, IsEmpty());
    ASSERT_EQ(found().shapeCount(), 1u);
    EXPECT_THAT(record(1), ElementsAre("ID=1", "REQADDRESS=Springfield", "FMTADDRESS=Springfield, IL, USA",
                                       "RESULTTYPE=APPROXIMATE", "LAT=39.7817", "LON=-89.6501", "GEOID=17167"));
    expectAt(found(), 1, springfieldIllinois);
    EXPECT_EQ(viewer().scaleAsText(), "1:50000");
    EXPECT_LE((pixelAt(39.7817, -89.6501) - viewer().rect().center()).manhattanLength(), 2);

    click(*window, "ckAddResultFindAddres");
    search("Atlantis");
    ASSERT_EQ(found().shapeCount(), 2u);
    EXPECT_THAT(record(2), IsSupersetOf({"ID=2", "GEOID="}));
}

TEST_F(AddressSearch, WorksOnAnEmptyMap) {
    map().close();
    search("Denver");
    ASSERT_THAT(layerNames(), ElementsAre("_FindAddress"));
    EXPECT_EQ(viewer().scaleAsText(), "1:50000");
    EXPECT_NEAR(viewer().visibleExtent().centre().x, denver.longitude, 1e-4);
}

TEST_F(AddressSearch, AFailureChangesNothingAndShowsNoKey) {
    search("Denver");
    const mappack::Extent view = viewer().visibleExtent();
    for (const auto& [address, message] : {std::pair{"nowhere", "no match"},
                                           {"empty", "no match"},
                                           {"offworld", "no match"},
                                           {"denied", "no match"},
                                           {"html", "no match"},
                                           {"array", "can't be read"},
                                           {"broken", "No answer from"}}) {
        search(address);
        EXPECT_THAT(dialogs.takeMessages(),
                    ElementsAre(Property(&QString::toStdString, AllOf(HasSubstr(message), Not(HasSubstr("SECRET"))))))
            << address;
    }
    EXPECT_EQ(viewer().visibleExtent(), view);
    expectAt(found(), 1, denver);
}

}  // namespace
}  // namespace test
