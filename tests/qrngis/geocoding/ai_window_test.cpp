#include <QPlainTextEdit>

#include "platform/ui/status_bar.h"
#include "tests/qrngis/geocoding/geocoding_test.h"

namespace test {
namespace {

using namespace testing;

class AiWindow : public GeocodingTest {
protected:
    QWidget& ai() { return form("TfrmAI"); }
    QString memo(const char* name) { return find<QPlainTextEdit>(ai(), name).toPlainText(); }
    QString statusText() { return find<ui::StatusBar>(ai(), "StatusBar1").text(); }

    QStringList modelsOffered(const HttpAnswer& answer) {
        modelAnswers(answer);
        ai().close();
        choose("menuItemAIGeocode");
        const auto& box = find<QComboBox>(ai(), "cmbAIModel");
        EXPECT_EQ(box.currentText(), "gemini-3.5-flash");
        QStringList models;
        for (int i = 0; i < box.count(); ++i) models << box.itemText(i);
        return models;
    }
    /// `text` is the inside of a JSON string.
    void requestPlaces(const std::string& text) {
        modelAnswers({200, R"({"candidates": [{"content": {"parts": [{"text": ")" + text + R"("}]}}]})"});
        click(ai(), "bbtnRequest");
    }
};

TEST_F(AiWindow, OffersThePlainGeminiModelsOrSaysWhyNot) {
    EXPECT_THAT(modelsOffered({200, R"({"models": [{"name": "models/gemini-2.5-pro/x"}, {"name": "models/gemma-3"},
                                   {"name": "models/gemini-2.5-flash-lite"}, {"name": "models/gemini-Lite"}, 5]})"}),
                ElementsAre("gemini-2.5-pro", "gemini-Lite"));
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/v1beta/models?key=SECRET-api");

    EXPECT_THAT(modelsOffered({200, ""}), ElementsAre("レスポンスが空です。"));
    EXPECT_THAT(modelsOffered({200, "[]"}), ElementsAre("JSONレスポンスの形式が不正です。"));
    EXPECT_THAT(modelsOffered({400, R"({"error": {}})"}),
                ElementsAre("JSONレスポンスに \"models\" キーが見つかりません。"));
    EXPECT_THAT(modelsOffered(brokenTransfer).join("").toStdString(),
                AllOf(StartsWith("エラーが発生しました: "), Not(HasSubstr("SECRET"))));
}

TEST_F(AiWindow, SendsThePromptAndThenEachName) {
    enter(ai(), "editKeyword", "\"駅\"\\");
    enter(ai(), "editWord1", "List");
    enter(ai(), "editWord2", "2");
    enter(ai(), "editWord5", "5");
    enter(ai(), "cmbAIModel", "../a b?c");
    requestPlaces(" Denver 駅");
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].target, "POST /v1beta/models/..%2Fa%20b%3Fc:generateContent");
    EXPECT_THAT(requests[0].headers,
                IsSupersetOf({Pair("content-type", "application/json"), Pair("x-goog-api-key", "SECRET-token")}));
    EXPECT_EQ(requests[0].body,
              R"({"contents":[{"parts":[{"text":"List \"\u99C5\"\\2Do not display any text before the list.5"}]}]})");
    EXPECT_EQ(requests[1].method + " " + requests[1].target,
              "GET /maps/api/geocode/json?address=%20Denver%20%E9%A7%85&key=SECRET-places&language=ja");
}

TEST_F(AiWindow, ListsThePlacesAndAddsThoseFoundWhateverTheMapsSystem) {
    map().setCoordinateSystem(mappack::CoordinateSystem::fromEpsg(5070));
    choose("menuItemAIGeocode");
    enter(ai(), "editKeyword", "shops");
    requestPlaces(R"(Denver\tnowhere\t \t\thtml\tbroken\tSpringfield\nOne.\nTwo.)");
    EXPECT_THAT(dialogs.messages,
                ElementsAre("JSON解析エラー",
                            Property(&QString::toStdString, AllOf(StartsWith("エラー: "), Not(HasSubstr("SECRET"))))));
    EXPECT_EQ(memo("Memo1"),
              "Denver,39.73920,-104.99030\nnowhere,0.00000,0.00000\nhtml,0.00000,0.00000\nbroken,0.00000,0.00000\n"
              "Springfield,39.78170,-89.65010");
    EXPECT_THAT(memo("Memo2").toStdString(), StartsWith("One.Two.\nFor some reason, I could not get 3 sets"));
    EXPECT_EQ(statusText(), "done.");

    click(ai(), "bbtnStart");
    click(ai(), "bbtnStart");
    EXPECT_EQ(statusText(), "processed 2.");
    const auto& layer = *map().findVector("_shops");
    ASSERT_EQ(layer.shapeCount(), 4u);
    expectAt(layer, 2, springfieldIllinois);
    EXPECT_EQ(layer.value(1, "_NAME"), mappack::Value("Denver"));
    EXPECT_EQ(layer.value(1, "_LONGITUDE"), mappack::Value("-104.9903"));

    ai().close();
    click(ai(), "bbtnStart");
    EXPECT_EQ(statusText(), "processed 0.");
}

TEST_F(AiWindow, NoLineEndStaysOnTheLastName) {
    for (const char* lineEnd : {R"(\r\n)", R"(\r)"}) {
        SCOPED_TRACE(lineEnd);
        click(ai(), "bbtnClearList");
        requestPlaces(std::string("Denver\\tSpringfield") + lineEnd + "One." + lineEnd + "Two." + lineEnd);
        EXPECT_EQ(memo("Memo1"), "Denver,39.73920,-104.99030\nSpringfield,39.78170,-89.65010");
        EXPECT_EQ(memo("Memo2"), "One.Two.");
        EXPECT_THAT(server.requests().back().target, StartsWith("/maps/api/geocode/json?address=Springfield&"));
    }
}

TEST_F(AiWindow, AnAnswerWithoutPlacesSaysWhyAndForgetsTheEarlierOnes) {
    const std::pair<HttpAnswer, Matcher<std::string>> cases[] = {
        {{403, "api_key:SECRET-token is suspended"}, "APIエラー (HTTP 403): api_key:*** is suspended"},
        {{200, R"({"error": {"code": 7}})"}, R"(APIエラー詳細: {"code":7})"},
        {{200, R"({"candidates": []})"}, R"(候補が見つかりませんでした。レスポンス: {"candidates": []})"},
        {{200, R"({"candidates": [{"content": {"parts": []}}]})"}, ""},
        {{200, "no JSON"}, ""},
        {{200, "{}"}, HasSubstr("\"candidates\"")},
        {{200, R"({"candidates": [{"finishReason": "SAFETY"}]})"}, HasSubstr("\"content\"")},
        {brokenTransfer, StartsWith("No answer from")},
    };
    for (const auto& [answer, message] : cases) {
        SCOPED_TRACE(answer.body);
        requestPlaces("Denver");
        modelAnswers(answer);
        click(ai(), "bbtnRequest");
        const auto shown = dialogs.takeMessages();
        EXPECT_THAT(shown.empty() ? "" : shown[0].toStdString(), message);
        click(ai(), "bbtnStart");
        EXPECT_EQ(statusText(), "processed 0.");
    }
}

}  // namespace
}  // namespace test
