#!/usr/bin/perl
# Lists user-visible text written into the application's sources outside
# app/localization, where every text shown to a user belongs.
#
#   perl user-visible-literals.pl <app folder>
#
# A finding is a string literal (outside comments) that
#  - holds Japanese (kana, kanji, or Japanese punctuation such as 「」、。《》);
#  - is chosen by the language (`ja ? "..." : "..."`, `language == AppLanguage::japanese ? ...`);
#  - or is handed straight to a call that shows text: setText, setToolTip,
#    setAccessibleName/Description, setPlaceholderText, setTitle, setWindowTitle,
#    setStatusTip, setWhatsThis, setTexts, tr, QMessageBox and the constructors of
#    labels, buttons, actions and menus.
# Escapes (\u3042) count as the characters they stand for. Allowed: object
# names, property names, keys, symbol and file names, log lines to stderr,
# markup and punctuation without a letter, the product's name alone, and a
# line whose comment, or the comment line above it, says the text is "not
# user-visible" (a font probe). Exits 1 when there is a finding.
use strict;
use warnings;
use utf8;
use File::Find;

my $app = shift // die "usage: $0 <app folder> [list of files still to move]\n";
$app =~ s{/+$}{};
# Files written before their texts reached the string table, listed one per
# line relative to the app folder: their findings are printed, marked as still
# to move, and do not fail the run. The list only ever shrinks.
my %toMove;
if (my $list = shift) {
    open(my $names, '<', $list) or die "$list: $!\n";
    while (my $name = <$names>) {
        $name =~ s/#.*//; $name =~ s/^\s+|\s+$//g;
        $toMove{"$app/$name"} = 1 if length $name;
    }
}
my @files;
find(sub { push @files, $File::Find::name if /\.(cpp|hpp|h)$/ }, $app);

my $literal = qr/"(?:[^"\\\n]|\\.)*"/;
my $japanese = qr/[\p{Hiragana}\p{Katakana}\p{Han}\x{3000}-\x{303F}\x{FF01}-\x{FF60}]/;
my $shows = qr/\b(?:setText|setToolTip|setAccessibleName|setAccessibleDescription|setPlaceholderText|setTitle|
                   setWindowTitle|setStatusTip|setWhatsThis|setTexts|tr|information|warning|critical|question|
                   QLabel|QPushButton|QCheckBox|QRadioButton|QAction|QMenu|QToolButton|QGroupBox|addAction|addMenu)
               \s*\(/x;
my $byLanguage = qr/(?:\bja|\bjapanese|isJapanese\(\)|==\s*AppLanguage::japanese)\s*\)?\s*\?/;
my $product = 'Ovra';

# The text a literal stands for: escapes decoded, quotes removed.
sub text_of {
    my ($quoted) = @_;
    my $text = substr($quoted, 1, -1);
    $text =~ s/\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})/chr(hex($1 \/\/ $2))/ge;
    return $text;
}

# Whether a literal reads as words: a letter outside markup and placeholders,
# other than the product's name alone.
sub has_words {
    my ($text) = @_;
    $text =~ s/<[^>]*>//g;
    $text =~ s/%\d+//g;
    $text =~ s/^\s+|\s+$//g;
    return 0 if $text eq $product;
    return $text =~ /\p{L}/;
}

my $found = 0;
for my $file (sort @files) {
    next if index($file, "$app/localization/") == 0;
    open(my $in, '<:encoding(UTF-8)', $file) or die "$file: $!\n";
    my $inComment = 0;
    my $number = 0;
    my $previous = '';
    while (my $line = <$in>) {
        ++$number;
        my $above = $previous;
        $previous = $line;
        # Blank out comments, keeping string literals (which may hold "//").
        my $code = '';
        my $rest = $line;
        while (length $rest) {
            if ($inComment) {
                if ($rest =~ s{^.*?\*/}{}s) { $inComment = 0; } else { $rest = ''; }
            } elsif ($rest =~ s{^($literal)}{}) {
                $code .= $1;
            } elsif ($rest =~ s{^//.*}{}s) {
            } elsif ($rest =~ s{^/\*}{}) {
                $inComment = 1;
            } elsif ($rest =~ s{^'(?:[^'\\]|\\.)*'}{}) {
                $code .= "''";
            } else {
                $rest =~ s{^(.)}{}s;
                $code .= $1;
            }
        }
        next if $code =~ /\b(?:qDebug|qInfo|qWarning|qCritical|std::cerr|stderr)\b/;
        next if $line =~ m{//.*\bnot user-visible\b} || $above =~ m{^\s*//.*\bnot user-visible\b};
        my @literals = map { text_of($_) } ($code =~ /($literal)/g);
        next unless @literals;
        my $wrapped = qr/\s*(?:QStringLiteral\(|QString::fromUtf8\(|QString\(|QLatin1String\()?\s*($literal)/;
        my $why;
        if (grep { /$japanese/ } @literals) {
            $why = 'Japanese text';
        } elsif ($code =~ /$byLanguage$wrapped/ && has_words(text_of($1))) {
            $why = 'text chosen by the language';
        } elsif ($code =~ /$shows$wrapped/ && has_words(text_of($1))) {
            $why = 'text handed to a call that shows it';
        }
        next unless $why;
        my $shown = $line;
        $shown =~ s/^\s+|\s+$//g;
        binmode(STDOUT, ':encoding(UTF-8)');
        if ($toMove{$file}) {
            print "$file:$number: still to move: $why: $shown\n";
            next;
        }
        $found = 1;
        print "$file:$number: $why: $shown\n";
    }
    close $in;
}
exit $found;
