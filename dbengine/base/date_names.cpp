#include "dbengine/base/dates.h"

namespace dbengine {
namespace {

struct Names {
    std::string_view days[7];
    std::string_view months[12];
};

constexpr Names english = {{"Sunday   ", "Monday   ", "Tuesday  ", "Wednesday", "Thursday ", "Friday   ", "Saturday "},
                           {"January  ", "February ", "March    ", "April    ", "May      ", "June     ", "July     ",
                            "August   ", "September", "October  ", "November ", "December "}};

constexpr Names italian = {{"Domenica ", "Lunedi   ", "Martedi  ", "Mercoledi", "Giovedi  ", "Venerdi  ", "Sabato   "},
                           {"Gennaio  ", "Febbraio ", "Marzo    ", "Aprile   ", "Maggio   ", "Giugno   ", "Luglio   ",
                            "Agosto   ", "Settembre", "Ottobre  ", "Novembre ", "Dicembre "}};

// The accents of French and German are those of code page 437.
constexpr Names french = {{"Dimanche", "Lundi   ", "Mardi   ", "Mercredi", "Jeudi   ", "Vendredi", "Samedi  "},
                          {"Janvier  ", "F\202vrier  ", "Mars     ", "Avril    ", "Mai      ", "Juin     ", "Juillet  ",
                           "Ao\226t     ", "Septembre", "Octobre  ", "Novembre ", "D\202cembre "}};

constexpr Names german = {
    {"Sonntag   ", "Montag    ", "Dienstag  ", "Mittwoch  ", "Donnerstag", "Freitag   ", "Samstag   "},
    {"Januar   ", "Februar  ", "M\204rz     ", "April    ", "Mai      ", "Juni     ", "Juli     ", "August   ",
     "September", "Oktober  ", "November ", "Dezember "}};

constexpr Names spanish = {{"Domingo  ", "Lunes    ", "Martes   ", "Miercoles", "Jueves   ", "Viernes  ", "Sabado   "},
                           {"Enero     ", "Febrero   ", "Marzo     ", "Abril     ", "Mayo      ", "Junio     ",
                            "Julio     ", "Agosto    ", "Septiembre", "Octubre   ", "Noviembre ", "Diciembre "}};

// Code page 866, from Воскресенье and from Январь.
constexpr Names russian = {
    {"\202\256\341\252\340\245\341\245\255\354\245", "\217\256\255\245\244\245\253\354\255\250\252",
     "\202\342\256\340\255\250\252    ", "\221\340\245\244\240      ", "\227\245\342\242\245\340\243    ",
     "\217\357\342\255\250\346\240    ", "\221\343\241\241\256\342\240    "},
    {"\237\255\242\240\340\354  ", "\224\245\242\340\240\253\354 ", "\214\240\340\342    ",
     "\200\257\340\245\253\354  ", "\214\240\251     ", "\210\356\255\354    ", "\210\356\253\354    ",
     "\200\242\243\343\341\342  ", "\221\245\255\342\357\241\340\354", "\216\252\342\357\241\340\354 ",
     "\215\256\357\241\340\354  ", "\204\245\252\240\241\340\354 "}};

const Names& currentNames() {
    switch (dateSettings.DateFormatType) {
        case Italian: return italian;
        case French:
        case FrenchCanadian: return french;
        case German: return german;
        case Spanish: return spanish;
        case Russian: return russian;
        default: return english;
    }
}

}  // namespace

std::string_view dayName(int weekday) {
    return weekday >= 1 && weekday <= 7 ? currentNames().days[weekday - 1] : "          ";
}

std::string_view monthName(int month) {
    return month >= 1 && month <= 12 ? currentNames().months[month - 1] : "         ";
}

}  // namespace dbengine
