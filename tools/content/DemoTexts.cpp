/*
 * Keeps the demo's wording in one table and looks words up by purpose and language. Each row is an
 * array with one word per language, and the position of a code in languages() is the column text()
 * reads, so the list and the rows are tied together by order alone. The table, the code list and
 * the key list are built once, on the first call that needs them, and stay unchanged afterwards,
 * so the references and views handed out stay valid while the program runs.
 */
#include "tools/content/DemoTexts.h"

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace tools::content {

namespace {

// This count has to equal the number of codes in languages(). Adding a language means raising it,
// adding the code there and adding a word at the same position in each row of the table. If only
// the code list grew, text() would index past the end of a row.
constexpr std::size_t kLanguages = 15;
using Words = std::array<std::string_view, kLanguages>;

// In the order of languages(): en fr es it de pt ca nb ja ko ru ar zhsp zhhk zhtw.
const std::map<std::string, Words, std::less<>>& table() {
    // A row with too many words does not compile, but one with too few does: the missing columns
    // at its end become empty views, which text() would hand out without throwing. A key written
    // twice also compiles, and just one of its rows is kept. The last two columns hold the same
    // words in these rows, yet both must be filled because "zhhk" and "zhtw" are separate columns,
    // 13 and 14. The transparent std::less<> lets text() search with a string_view without making
    // a std::string first.
    static const std::map<std::string, Words, std::less<>> all = {
        {"headphones",
         {"USE HEADPHONES", "ÉCOUTEURS CONSEILLÉS", "USA AURICULARES", "USA LE CUFFIE", "MIT KOPFHÖRERN",
          "USE FONES DE OUVIDO", "USA AURICULARS", "BRUK HODETELEFONER", "ヘッドホン推奨", "헤드폰을 사용하세요",
          "ИГРАЙТЕ В НАУШНИКАХ", "استخدم سماعات الرأس", "请使用耳机", "請使用耳機", "請使用耳機"}},
        {"destinations",
         {"DESTINATIONS", "DESTINATIONS", "DESTINOS", "DESTINAZIONI", "REISEZIELE", "DESTINOS", "DESTINACIONS",
          "REISEMÅL", "行き先", "목적지", "НАПРАВЛЕНИЯ", "الوجهات", "目的地", "目的地", "目的地"}},
        {"firstLevel",
         {"GREAT START", "SPLENDIDE", "GENIAL", "OTTIMO", "PRIMA", "ÓTIMO", "GENIAL", "FLOTT", "いいスタート",
          "멋진 출발", "ОТЛИЧНОЕ НАЧАЛО", "بداية رائعة", "好的开始", "好的開始", "好的開始"}},
        {"completed",
         {"COMPLETED", "TERMINÉ", "COMPLETADO", "COMPLETATO", "GESCHAFFT", "CONCLUÍDO", "COMPLETAT", "FULLFØRT",
          "クリア", "완료", "ПРОЙДЕНО", "اكتمل", "完成", "完成", "完成"}},
        {"memories",
         {"MEMORIES", "SOUVENIRS", "RECUERDOS", "RICORDI", "ERINNERUNGEN", "MEMÓRIAS", "RECORDS", "MINNER", "思い出",
          "추억", "ВОСПОМИНАНИЯ", "ذكريات", "回忆", "回憶", "回憶"}},
        {"connected",
         {"CONNECTED", "CONNECTÉ", "CONECTADO", "CONNESSO", "VERBUNDEN", "CONECTADO", "CONNECTAT", "TILKOBLET",
          "接続済み", "연결됨", "ПОДКЛЮЧЕНО", "متصل", "已连接", "已連線", "已連線"}},
        {"notConnected",
         {"NOT CONNECTED", "NON CONNECTÉ", "NO CONECTADO", "NON CONNESSO", "NICHT VERBUNDEN", "NÃO CONECTADO",
          "NO CONNECTAT", "IKKE TILKOBLET", "未接続", "연결 안 됨", "НЕТ ПОДКЛЮЧЕНИЯ", "غير متصل", "未连接", "未連線",
          "未連線"}},
        {"tryAgainLater",
         {"TRY AGAIN LATER", "RÉESSAYEZ PLUS TARD", "INTÉNTALO MÁS TARDE", "RIPROVA PIÙ TARDI", "SPÄTER NOCHMAL",
          "TENTE MAIS TARDE", "TORNA-HO A PROVAR", "PRØV IGJEN SENERE", "後でお試しください", "나중에 다시 시도하세요",
          "ПОПРОБУЙТЕ ПОЗЖЕ", "حاول لاحقا", "请稍后再试", "請稍後再試", "請稍後再試"}},
        {"progressSynced",
         {"PROGRESS SYNCED", "PROGRESSION SYNCHRONISÉE", "PROGRESO SINCRONIZADO", "PROGRESSI SINCRONIZZATI",
          "FORTSCHRITT SYNCHRONISIERT", "PROGRESSO SINCRONIZADO", "PROGRÉS SINCRONITZAT", "FRAMDRIFT SYNKRONISERT",
          "進行状況を同期しました", "진행 상황 동기화됨", "ПРОГРЕСС СИНХРОНИЗИРОВАН", "تمت مزامنة التقدم", "进度已同步",
          "進度已同步", "進度已同步"}},
        {"progressSaved",
         {"PROGRESS SAVED", "PROGRESSION SAUVEGARDÉE", "PROGRESO GUARDADO", "PROGRESSI SALVATI",
          "FORTSCHRITT GESPEICHERT", "PROGRESSO SALVO", "PROGRÉS DESAT", "FRAMDRIFT LAGRET", "進行状況を保存しました",
          "진행 상황 저장됨", "ПРОГРЕСС СОХРАНЁН", "تم حفظ التقدم", "进度已保存", "進度已儲存", "進度已儲存"}},
        {"sync",
         {"SYNC", "SYNCHRONISER", "SINCRONIZAR", "SINCRONIZZA", "ABGLEICHEN", "SINCRONIZAR", "SINCRONITZA",
          "SYNKRONISER", "同期", "동기화", "СИНХРОНИЗАЦИЯ", "مزامنة", "同步", "同步", "同步"}},
        {"save",
         {"SAVE", "SAUVEGARDER", "GUARDAR", "SALVA", "SPEICHERN", "SALVAR", "DESA", "LAGRE", "保存", "저장",
          "СОХРАНИТЬ", "حفظ", "保存", "儲存", "儲存"}},
        {"clearAllProgress",
         {"CLEAR ALL PROGRESS", "EFFACER TOUTE LA PROGRESSION", "BORRAR TODO EL PROGRESO", "CANCELLA TUTTI I PROGRESSI",
          "GESAMTEN FORTSCHRITT LÖSCHEN", "APAGAR TODO O PROGRESSO", "ESBORRA TOT EL PROGRÉS", "SLETT ALL FRAMDRIFT",
          "すべての進行状況を消去", "모든 진행 상황 삭제", "СБРОСИТЬ ВЕСЬ ПРОГРЕСС", "مسح كل التقدم", "清除所有进度",
          "清除所有進度", "清除所有進度"}},
        // The titles of the menu's entries.
        {"intro",
         {"SETTING SAIL", "LE DÉPART", "ZARPANDO", "SI SALPA", "LEINEN LOS", "ZARPANDO", "SALPANT", "VI SETTER SEIL",
          "出航", "출항", "ОТПЛЫТИЕ", "الإبحار", "起航", "啟航", "啟航"}},
        {"harbour",
         {"THE PORT", "LE PORT", "EL PUERTO", "IL PORTO", "DER HAFEN", "O PORTO", "EL PORT", "HAVNEN", "港", "항구",
          "ПОРТ", "الميناء", "港口", "港口", "港口"}},
        {"letter",
         {"A LETTER", "UNE LETTRE", "UNA CARTA", "UNA LETTERA", "EIN BRIEF", "UMA CARTA", "UNA CARTA", "ET BREV",
          "一通の手紙", "편지", "ПИСЬМО", "رسالة", "一封信", "一封信", "一封信"}},
        {"harbourBay",
         {"THE COAST", "LA CÔTE", "LA COSTA", "LA COSTA", "DIE KÜSTE", "A COSTA", "LA COSTA", "KYSTEN", "海岸", "해안",
          "ПОБЕРЕЖЬЕ", "الساحل", "海岸", "海岸", "海岸"}},
        {"harbourNight",
         {"NIGHT PORT", "PORT DE NUIT", "PUERTO NOCTURNO", "PORTO DI NOTTE", "HAFEN BEI NACHT", "PORTO À NOITE",
          "PORT DE NIT", "HAVN OM NATTEN", "夜の港", "밤의 항구", "НОЧНОЙ ПОРТ", "الميناء ليلا", "夜港", "夜港",
          "夜港"}},
        {"workshop",
         {"THE WORKSHOP", "L'ATELIER", "EL TALLER", "L'OFFICINA", "DIE WERKSTATT", "A OFICINA", "EL TALLER",
          "VERKSTEDET", "工房", "작업장", "МАСТЕРСКАЯ", "الورشة", "工坊", "工坊", "工坊"}},
        {"giant",
         {"THE GIANT", "LE GÉANT", "EL GIGANTE", "IL GIGANTE", "DER RIESE", "O GIGANTE", "EL GEGANT", "KJEMPEN", "巨人",
          "거인", "ВЕЛИКАН", "العملاق", "巨人", "巨人", "巨人"}},
        {"lava",
         {"LAVA FLOOR", "SOL DE LAVE", "SUELO DE LAVA", "PAVIMENTO DI LAVA", "LAVABODEN", "CHÃO DE LAVA",
          "TERRA DE LAVA", "LAVAGULV", "溶岩の床", "용암 바닥", "ЛАВОВЫЙ ПОЛ", "أرضية الحمم", "熔岩地面", "熔岩地面",
          "熔岩地面"}},
        {"library",
         {"THE LIBRARY", "LA BIBLIOTHÈQUE", "LA BIBLIOTECA", "LA BIBLIOTECA", "DIE BIBLIOTHEK", "A BIBLIOTECA",
          "LA BIBLIOTECA", "BIBLIOTEKET", "図書館", "도서관", "БИБЛИОТЕКА", "المكتبة", "图书馆", "圖書館", "圖書館"}},
        {"monument",
         {"THE MONUMENT", "LE MONUMENT", "EL MONUMENTO", "IL MONUMENTO", "DAS DENKMAL", "O MONUMENTO", "EL MONUMENT",
          "MONUMENTET", "記念碑", "기념비", "ПАМЯТНИК", "النصب التذكاري", "纪念碑", "紀念碑", "紀念碑"}},
        {"ending",
         {"HOME AGAIN", "DE RETOUR", "DE VUELTA A CASA", "DI NUOVO A CASA", "WIEDER ZU HAUSE", "DE VOLTA A CASA",
          "DE TORNADA A CASA", "HJEM IGJEN", "帰郷", "다시 집으로", "СНОВА ДОМА", "العودة إلى الديار", "重返家园",
          "重返家園", "重返家園"}},
    };
    // The views point into string literals, so they outlive any caller and need no owner.
    return all;
}

}  // namespace

// The order is the contract here, not the spelling alone: swapping two codes without swapping the
// same two columns in the table would give each language the other's words.
const std::vector<std::string>& DemoTexts::languages() {
    static const std::vector<std::string> all = {"en", "fr", "es", "it", "de",   "pt",   "ca",  "nb",
                                                 "ja", "ko", "ru", "ar", "zhsp", "zhhk", "zhtw"};
    return all;
}

// Taken from the table itself, so a new row appears here without a second list to keep up. The
// order is the map's, by character code and not by the order of writing: "clearAllProgress" comes
// first and "workshop" last, although "headphones" is the first row written.
const std::vector<std::string>& DemoTexts::keys() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> names;
        for (const auto& [key, words] : table()) names.push_back(key);
        return names;
    }();
    return all;
}

std::string_view DemoTexts::text(std::string_view key, std::string_view language) {
    const auto found = table().find(key);
    const auto& codes = languages();
    // A plain search through the codes for an exact match: "zhsp" is found, while "zh" or "EN" is
    // not, and there is no fallback to English.
    const auto code = std::find(codes.begin(), codes.end(), language);
    // Both lookups are checked before either result is used, since the end of the map or of the
    // list must not be dereferenced. The message names the key and the language together and does
    // not say which of the two was unknown.
    if (found == table().end() || code == codes.end()) {
        throw std::out_of_range("the demo has no text \"" + std::string(key) + "\" in \"" + std::string(language) +
                                "\"");
    }
    // The distance from the start of the list is the column. For "destinations" in "de" the code
    // stands at position 4, and column 4 of that row is "REISEZIELE". The array does no bounds
    // check of its own.
    return found->second[static_cast<std::size_t>(code - codes.begin())];
}

}  // namespace tools::content
