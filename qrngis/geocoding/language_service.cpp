#include "qrngis/geocoding/language_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "platform/net/http_client.h"

namespace qrngis {
namespace {

bool isOffered(const QString& model) {
    static const QRegularExpression special("exp|tts|lite|latest|think|tuning|image|vision");
    return model.contains("gemini") && !model.contains(special);
}

QStringList modelsIn(const QByteArray& body) {
    if (body.isEmpty()) return {"レスポンスが空です。"};
    const auto answer = QJsonDocument::fromJson(body);
    if (!answer.isObject()) return {"JSONレスポンスの形式が不正です。"};
    if (!answer["models"].isArray()) return {"JSONレスポンスに \"models\" キーが見つかりません。"};
    QStringList models;
    for (const QJsonValue model : answer["models"].toArray())
        if (const QString name = model["name"].toString().section('/', 1, 1); isOffered(name)) models << name;
    return models;
}

/// A JSON string in plain ASCII, which Qt's writer can't be asked for.
QByteArray asciiJsonString(const QString& text) {
    QByteArray json = "\"";
    for (const QChar character : text) {
        const char16_t code = character.unicode();
        if (code < 32 || code > 127) {
            json += "\\u" + QByteArray::number(code, 16).toUpper().rightJustified(4, '0');
            continue;
        }
        if (code == '"' || code == '\\') json += '\\';
        json += char(code);
    }
    return json + '"';
}

QString jsonText(const QJsonValue& value) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1));
}

ModelAnswer answerIn(const net::Response& response) {
    if (response.status != 200)
        return {.complaint = QString::asprintf("APIエラー (HTTP %d): %s", response.status, response.body.constData())};
    const auto answer = QJsonDocument::fromJson(response.body);
    if (!answer.isObject()) return {};
    if (!answer["error"].isUndefined()) return {.complaint = "APIエラー詳細: " + jsonText(answer["error"])};

    const QJsonValue candidates = answer["candidates"];
    if (!candidates.isArray()) throw std::runtime_error("The answer of the AI service has no \"candidates\".");
    if (candidates.toArray().isEmpty())
        return {.complaint = "候補が見つかりませんでした。レスポンス: " + QString::fromUtf8(response.body)};
    const QJsonValue content = candidates[0]["content"];
    if (!content.isObject()) throw std::runtime_error("The answer of the AI service has no \"content\".");
    return {.text = content["parts"][0]["text"].toString()};
}

}  // namespace

QStringList requestModelList(const ServiceAccess& service) try {
    return modelsIn(
        net::HttpClient().get(service.url("/v1beta/models?key=" + service.key.toUtf8().toPercentEncoding())).body);
} catch (const std::exception& error) {
    return {"エラーが発生しました: " + QString(error.what())};
}

ModelAnswer requestContent(const ServiceAccess& service, const QString& model, const QString& prompt) {
    const net::HttpClient client{.headers = {{"x-goog-api-key", service.key.toUtf8()}},
                                 .timeout = std::chrono::minutes(3)};  // a model is silent while it thinks
    const QUrl url = service.url("/v1beta/models/" + QUrl::toPercentEncoding(model) + ":generateContent");
    const QByteArray body = R"({"contents":[{"parts":[{"text":)" + asciiJsonString(prompt) + "}]}]}";
    ModelAnswer answer = answerIn(client.post(url, body, "application/json"));
    // The service quotes a key that it refuses.
    if (!service.key.isEmpty()) answer.complaint.replace(service.key, "***");
    return answer;
}

PlaceNames splitPlaceNames(const QString& text) {
    // The first line ends at CR LF, LF or a lone CR; none of them is part of the last name.
    const qsizetype end =
        std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c == '\n' || c == '\r'; }) - text.cbegin();
    PlaceNames places{.names = text.first(end).split('\t'), .comment = text.mid(end).remove('\n').remove('\r')};
    places.names.removeIf([](const QString& name) { return name.trimmed().isEmpty(); });
    return places;
}

}  // namespace qrngis
