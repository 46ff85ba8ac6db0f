/** @file addf.h Embedded data files: the layout's embed flag and the "ADDF" chunk that ends the layout file. */
#pragma once
#include <cstdint>

/** The embed flag after the call: mode 1 sets it, 2 clears it, any other mode only reads it. */
int NetEmbedFiles(int mode);

/**
 * Most data bytes of one embedded file; an entry above it is read past and noted, never written, so a
 * small layout cannot fill the disk. Twice the largest picture file any loader reads whole.
 */
const uint32_t ADDF_ENTRY_MAX = 0x8000000;

/**
 * Writes the chunk with every data file of the four tables, their companions and the background picture,
 * read from folder (a DirId: the layouts folder). Nothing, and 0, while the embed flag is clear.
 * 0 all embedded; 1 or 2 write error; 3 a file failed to be read while copying (its name in failedName);
 * 4 done, but a named file was skipped (the last one's name in failedName; a "uz1" bundle of symbol pictures
 * only when none of its pictures was there either). failedName: 260 characters or null.
 */
int SaveAddf(int folder, wchar_t* failedName);
/**
 * The chunk with no entries while the embed flag is set (nothing while it is clear), for a file that carries no data
 * files yet keeps the flag: a load of it finds the chunk the flag announces. 0 or the writer's error.
 */
int SaveAddfEmpty();
/**
 * One entry: the file name in folder with its time stamp and bytes. 0 written; 3 no name, or a name that
 * is too long or leaves the folder; 4 missing, empty, too large, no time stamp or cannot be opened (nothing
 * written); 5 read error while copying; else the writer's error.
 */
int SaveAddfEntry(int folder, const wchar_t* name);
/**
 * Puts the data files that `SaveAddf` embeds from folder (a DirId) into the folder toFolder (a path ending in a
 * separator), as the load's extraction writes them, with their time stamps: a file of the same name there is replaced
 * only with replace (else kept, as extraction mode 2 keeps it); a file that cannot be written is noted (223, 227) and
 * the others still written. Nothing while the embed flag is clear. Save as calls it when it moves a layout that
 * carries its data files to another folder, so that they stay beside it.
 */
void CopyAddfFiles(int folder, const wchar_t* toFolder, int replace);
/**
 * The data files of `CopyAddfFiles` that toFolder holds under the same names with other contents: their count, and
 * the first one's name in first (260 characters or null). 0 while the embed flag is clear.
 */
int FindAddfConflicts(int folder, const wchar_t* toFolder, wchar_t* first);
/**
 * Reads the chunk after the trailer when the embed flag is set and writes its files into the layouts
 * folder by the extraction mode; an entry that cannot be written is noted (223, 226, 227) and the rest
 * still read. 0 done; 1 or 2 stream error; 3 bad tag, a non-zero reserved word or a name without its 0.
 */
int LoadAddf();
/**
 * The rest of one entry after its name: time stamp and size bytes, written to the layouts folder unless
 * the extraction mode keeps an existing file. 0 written or left alone; 1 or 2 stream error; 4 the file is
 * not created (cannot be, its name leaves the layouts folder, or the entry is too large); 5 or 6 write or
 * close error; 7 the time stamp cannot be set. A file that is not completed is dropped: an existing one
 * stays as it was.
 */
int LoadAddfEntry(const wchar_t* name, uint32_t size);
/**
 * The files the last `LoadAddf` wrote stay: the load succeeded, and the files they replaced, kept aside beside them,
 * are deleted.
 */
void AddfExtractKeep();
/**
 * The load failed: every file the last `LoadAddf` wrote goes again, the one it replaced back in its place, so that the
 * layouts folder holds the files the layout given back was shown with.
 */
void AddfExtractUndo();
